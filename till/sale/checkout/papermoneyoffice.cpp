#include "till/sale/checkout/papermoneyoffice.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

#include <QDateTime>

const QString PaperMoneyOffice::CreditNote = QStringLiteral("CREDITNOTE");
const QString PaperMoneyOffice::GiftVoucher = QStringLiteral("GIFTVOUCHER");

namespace {

// An empty flag counts as false.
bool isTrue(const DbQuery &query, const QString &column)
{
    return !query.isNull(column) && query.boolean(column);
}

} // namespace

PaperMoneyOffice::PaperMoneyOffice(DbSession &session, Till till, RowLog log)
    : m_session(session)
    , m_till(till)
    , m_log(std::move(log))
{
}

PaperMoneyOffice::Note PaperMoneyOffice::Find(const QString &type, const QString &serial)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT SERIAL_NO, REDEEMED, REDEEMED_DATE, REDEEMED_HELD, AMOUNT FROM PAPERMONEY "
                             "WHERE TYPE = :TYPE AND SERIAL_NO = :SERIAL"),
              {{QStringLiteral("TYPE"), type}, {QStringLiteral("SERIAL"), serial}});
    Note note;
    if (query.eof())
        return note;
    note.found = true;
    note.redeemed = isTrue(query, QStringLiteral("REDEEMED"));
    note.held = note.redeemed && isTrue(query, QStringLiteral("REDEEMED_HELD"));
    note.redeemedDate = query.date(QStringLiteral("REDEEMED_DATE"));
    note.amount = query.money(QStringLiteral("AMOUNT"));
    return note;
}

QString PaperMoneyOffice::Serial(int branch, int till, const QString &type, qint64 number)
{
    const auto digits = [](qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
    return digits(branch, 2) + digits(till, 2) + (type == GiftVoucher ? u'2' : u'1') + digits(number, 5);
}

std::optional<PaperMoneyOffice::IssuedNote> PaperMoneyOffice::IssuedFor(const QString &transactionNo, int place)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT SERIAL_NO, TYPE, AMOUNT, ISSUED_BRANCH, ISSUED_POS, ISSUED_DATE, TRANSACTION_NO, "
                             "ISSUE_KEY FROM PAPERMONEY WHERE TRANSACTION_NO = :TRANSACTION AND TRANSACTION_ITEM = :PLACE"),
              {{QStringLiteral("TRANSACTION"), transactionNo}, {QStringLiteral("PLACE"), place}});
    if (query.eof())
        return std::nullopt;
    IssuedNote note;
    note.serial = query.text(QStringLiteral("SERIAL_NO"));
    note.type = query.text(QStringLiteral("TYPE"));
    note.amount = query.money(QStringLiteral("AMOUNT"));
    note.branch = int(query.integer(QStringLiteral("ISSUED_BRANCH")));
    note.till = query.isNull(QStringLiteral("ISSUED_POS")) ? 0 : int(query.integer(QStringLiteral("ISSUED_POS")));
    note.issuedDate = query.date(QStringLiteral("ISSUED_DATE"));
    note.transactionNo = query.text(QStringLiteral("TRANSACTION_NO"));
    note.workKey = query.text(QStringLiteral("ISSUE_KEY"));
    return note;
}

bool PaperMoneyOffice::isWorksNote(const IssuedNote &note, const IssueWork &work) const
{
    // The key alone is not enough: a till whose sale numbers start again sends the same key
    // for another sale.
    return note.type == work.type && note.amount == work.amount && note.branch == m_till.branch
           && note.till == m_till.till && note.workKey == work.workKey;
}

PaperMoneyOffice::IssueOutcome PaperMoneyOffice::foundFor(const IssueWork &work)
{
    IssueOutcome outcome;
    const std::optional<IssuedNote> stored = IssuedFor(work.transactionNo, work.place);
    if (!stored)
        return outcome;
    if (isWorksNote(*stored, work)) {
        outcome.serial = stored->serial;
        outcome.lastTried = stored->serial;
    } else {
        outcome.clash = stored;
    }
    return outcome;
}

QString PaperMoneyOffice::Issue(const QString &type, const Money &amount, const QString &transactionNo, int place,
                                const QDateTime &issued, QString *lastTried)
{
    const IssueOutcome outcome = Issue(IssueWork{type, amount, transactionNo, place, issued, QString()});
    if (lastTried)
        *lastTried = outcome.lastTried;
    return outcome.serial;
}

PaperMoneyOffice::IssueOutcome PaperMoneyOffice::Issue(const IssueWork &work)
{
    // Sent before: the note stored then is the sale's note, when it is this work's at all.
    IssueOutcome outcome = foundFor(work);
    if (!outcome.serial.isEmpty() || outcome.clash)
        return outcome;

    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ID FROM PAPERMONEY ORDER BY SERIAL_NO DESC LIMIT 1"));
    qint64 number = query.eof() ? 1 : query.integer(QStringLiteral("ID")) + 1;

    for (int attempt = 0; attempt < IssueAttempts; ++attempt, ++number) {
        // Past the serials already stored, as the numbering has always done.
        for (;;) {
            query.run(QStringLiteral("SELECT ID FROM PAPERMONEY WHERE SERIAL_NO = :SERIAL"),
                      {{QStringLiteral("SERIAL"), Serial(m_till.branch, m_till.till, work.type, number)}});
            if (query.eof())
                break;
            ++number;
        }
        const QString serial = Serial(m_till.branch, m_till.till, work.type, number);
        outcome.lastTried = serial;
        // A serial another till stored in the meantime changes nothing here: the next is tried.
        query.run(QStringLiteral("INSERT INTO PAPERMONEY (SERIAL_NO, TYPE, AMOUNT, ISSUED_DATE, ISSUED_TIME, ISSUED_BY, "
                                 "ISSUED_BRANCH, ISSUED_POS, TRANSACTION_NO, REDEEMED, TRANSACTION_ITEM, ISSUE_KEY) "
                                 "VALUES (:SERIAL, :TYPE, :AMOUNT, :DATE, :TIME, :STAFF, :BRANCH, :POS, :TRANSACTION, "
                                 ":REDEEMED, :PLACE, :WORK_KEY) "
                                 "ON CONFLICT DO NOTHING"),
                  {{QStringLiteral("SERIAL"), serial},
                   {QStringLiteral("TYPE"), work.type},
                   {QStringLiteral("AMOUNT"), QVariant::fromValue(work.amount)},
                   {QStringLiteral("DATE"), work.issued.date()},
                   {QStringLiteral("TIME"), work.issued.time()},
                   {QStringLiteral("STAFF"), m_till.staff},
                   {QStringLiteral("BRANCH"), m_till.branch},
                   {QStringLiteral("POS"), m_till.till},
                   {QStringLiteral("TRANSACTION"), work.transactionNo},
                   {QStringLiteral("REDEEMED"), false},
                   {QStringLiteral("PLACE"), work.place},
                   {QStringLiteral("WORK_KEY"), work.workKey}});
        if (query.rowsAffected() == 1) {
            logRow(serial);
            outcome.serial = serial;
            return outcome;
        }
        // Refused for the sale's key rather than the serial: the note is there already.
        const IssueOutcome stored = foundFor(work);
        if (!stored.serial.isEmpty() || stored.clash)
            return stored;
    }
    return outcome;
}

bool PaperMoneyOffice::Redeem(const QString &type, const QString &serial, const QDateTime &redeemed,
                              const QString &transactionNo, bool held)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE PAPERMONEY SET REDEEMED = :REDEEMED, REDEEMED_DATE = :DATE, REDEEMED_TIME = :TIME, "
                             "REDEEMED_BY = :STAFF, REDEEMED_BRANCH = :BRANCH, REDEEMED_POS = :POS, "
                             "REDEEMED_TRANSACTION_NO = :SALE, REDEEMED_HELD = :HELD "
                             "WHERE SERIAL_NO = :SERIAL AND TYPE = :TYPE AND (REDEEMED IS NULL OR REDEEMED = :NOT_REDEEMED)"),
              {{QStringLiteral("REDEEMED"), true},
               {QStringLiteral("DATE"), redeemed.date()},
               {QStringLiteral("TIME"), redeemed.time()},
               {QStringLiteral("STAFF"), m_till.staff},
               {QStringLiteral("BRANCH"), m_till.branch},
               {QStringLiteral("POS"), m_till.till},
               {QStringLiteral("SALE"), transactionNo},
               {QStringLiteral("HELD"), held},
               {QStringLiteral("SERIAL"), serial},
               {QStringLiteral("TYPE"), type},
               {QStringLiteral("NOT_REDEEMED"), false}});
    if (query.rowsAffected() == 1) {
        logRow(serial);
        return true;
    }
    const Redemption redemption = RedemptionOf(type, serial);
    if (!redemption.redeemed || redemption.transactionNo != transactionNo)
        return false;
    if (redemption.held && !held) {
        // The sale that held the note is saved: the note is no longer in use, it is redeemed.
        query.run(QStringLiteral("UPDATE PAPERMONEY SET REDEEMED_HELD = :HELD WHERE SERIAL_NO = :SERIAL AND TYPE = :TYPE "
                                 "AND REDEEMED_TRANSACTION_NO = :SALE"),
                  {{QStringLiteral("HELD"), false},
                   {QStringLiteral("SERIAL"), serial},
                   {QStringLiteral("TYPE"), type},
                   {QStringLiteral("SALE"), transactionNo}});
        if (query.rowsAffected() == 1)
            logRow(serial);
    }
    return true;
}

PaperMoneyOffice::Redemption PaperMoneyOffice::RedemptionOf(const QString &type, const QString &serial)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT REDEEMED, REDEEMED_HELD, REDEEMED_TRANSACTION_NO, REDEEMED_BRANCH, REDEEMED_POS, "
                             "REDEEMED_DATE FROM PAPERMONEY WHERE SERIAL_NO = :SERIAL AND TYPE = :TYPE"),
              {{QStringLiteral("SERIAL"), serial}, {QStringLiteral("TYPE"), type}});
    Redemption redemption;
    if (query.eof() || !isTrue(query, QStringLiteral("REDEEMED")))
        return redemption;
    redemption.redeemed = true;
    redemption.held = isTrue(query, QStringLiteral("REDEEMED_HELD"));
    redemption.transactionNo = query.text(QStringLiteral("REDEEMED_TRANSACTION_NO"));
    redemption.branch = int(query.integer(QStringLiteral("REDEEMED_BRANCH")));
    redemption.till = query.isNull(QStringLiteral("REDEEMED_POS")) ? 0 : int(query.integer(QStringLiteral("REDEEMED_POS")));
    redemption.date = query.date(QStringLiteral("REDEEMED_DATE"));
    return redemption;
}

QString PaperMoneyOffice::RedeemedBy(const QString &type, const QString &serial)
{
    return RedemptionOf(type, serial).transactionNo;
}

bool PaperMoneyOffice::UndoRedeem(const QString &type, const QString &serial, const QString &transactionNo)
{
    DbQuery query(m_session);
    // Only that sale's redemption: one made by another sale in the meantime stays.
    query.run(QStringLiteral("UPDATE PAPERMONEY SET REDEEMED = :NOT_REDEEMED, REDEEMED_DATE = NULL, REDEEMED_TIME = NULL, "
                             "REDEEMED_BY = NULL, REDEEMED_BRANCH = NULL, REDEEMED_POS = NULL, "
                             "REDEEMED_TRANSACTION_NO = NULL, REDEEMED_HELD = NULL "
                             "WHERE SERIAL_NO = :SERIAL AND TYPE = :TYPE AND REDEEMED = :REDEEMED "
                             "AND REDEEMED_TRANSACTION_NO = :SALE"),
              {{QStringLiteral("NOT_REDEEMED"), false},
               {QStringLiteral("SERIAL"), serial},
               {QStringLiteral("TYPE"), type},
               {QStringLiteral("REDEEMED"), true},
               {QStringLiteral("SALE"), transactionNo}});
    if (query.rowsAffected() == 1)
        logRow(serial);
    return RedeemedBy(type, serial) != transactionNo;
}

void PaperMoneyOffice::RecordRefusal(const Refusal &refusal, qint64 staff)
{
    const QDateTime now = QDateTime::currentDateTime();
    DbQuery query(m_session);
    query.run(QStringLiteral("INSERT INTO PAPERMONEYREFUSED (KIND, TYPE, SERIAL_NO, AMOUNT, TRANSACTION_NO, "
                             "TRANSACTION_ITEM, SALE_DATE, SALE_TIME, BRANCH_ID, POS_ID, STAFF, OTHER_TRANSACTION_NO, "
                             "OTHER_BRANCH_ID, OTHER_POS_ID, REASON, REFUSED_DATE, REFUSED_TIME) "
                             "VALUES (:KIND, :TYPE, :SERIAL, :AMOUNT, :TRANSACTION, :PLACE, :SALE_DATE, :SALE_TIME, "
                             ":BRANCH, :POS, :STAFF, :OTHER_TRANSACTION, :OTHER_BRANCH, :OTHER_POS, :REASON, :DATE, :TIME) "
                             "ON CONFLICT DO NOTHING"),
              {{QStringLiteral("KIND"), refusal.kind},
               {QStringLiteral("TYPE"), refusal.type},
               {QStringLiteral("SERIAL"), refusal.serial},
               {QStringLiteral("AMOUNT"), QVariant::fromValue(refusal.amount)},
               {QStringLiteral("TRANSACTION"), refusal.transactionNo},
               {QStringLiteral("PLACE"), refusal.place},
               {QStringLiteral("SALE_DATE"), refusal.sale.date()},
               {QStringLiteral("SALE_TIME"), refusal.sale.time()},
               {QStringLiteral("BRANCH"), m_till.branch},
               {QStringLiteral("POS"), m_till.till},
               {QStringLiteral("STAFF"), staff},
               {QStringLiteral("OTHER_TRANSACTION"), refusal.otherTransactionNo},
               {QStringLiteral("OTHER_BRANCH"), refusal.otherBranch},
               {QStringLiteral("OTHER_POS"), refusal.otherTill},
               {QStringLiteral("REASON"), refusal.reason.left(250)},
               {QStringLiteral("DATE"), now.date()},
               {QStringLiteral("TIME"), now.time()}});
    if (query.rowsAffected() == 1 && m_log) {
        query.run(QStringLiteral("SELECT * FROM PAPERMONEYREFUSED WHERE KIND = :KIND AND TYPE = :TYPE AND SERIAL_NO = :SERIAL "
                                 "AND TRANSACTION_NO = :TRANSACTION AND TRANSACTION_ITEM = :PLACE"),
                  {{QStringLiteral("KIND"), refusal.kind},
                   {QStringLiteral("TYPE"), refusal.type},
                   {QStringLiteral("SERIAL"), refusal.serial},
                   {QStringLiteral("TRANSACTION"), refusal.transactionNo},
                   {QStringLiteral("PLACE"), refusal.place}});
        if (!query.eof())
            m_log(QStringLiteral("PAPERMONEYREFUSED"), query.record());
    }
}

void PaperMoneyOffice::logRow(const QString &serial)
{
    if (!m_log)
        return;
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT * FROM PAPERMONEY WHERE SERIAL_NO = :SERIAL"), {{QStringLiteral("SERIAL"), serial}});
    if (!query.eof())
        m_log(QStringLiteral("PAPERMONEY"), query.record());
}
