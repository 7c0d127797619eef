#include "till/sale/checkout/papermoneyoffice.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

#include <QDateTime>

const QString PaperMoneyOffice::CreditNote = QStringLiteral("CREDITNOTE");
const QString PaperMoneyOffice::GiftVoucher = QStringLiteral("GIFTVOUCHER");

PaperMoneyOffice::PaperMoneyOffice(DbSession &session, Till till, RowLog log)
    : m_session(session)
    , m_till(till)
    , m_log(std::move(log))
{
}

PaperMoneyOffice::Note PaperMoneyOffice::Find(const QString &type, const QString &serial)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT SERIAL_NO, REDEEMED, REDEEMED_DATE, AMOUNT FROM PAPERMONEY "
                             "WHERE TYPE = :TYPE AND SERIAL_NO = :SERIAL"),
              {{QStringLiteral("TYPE"), type}, {QStringLiteral("SERIAL"), serial}});
    Note note;
    if (query.eof())
        return note;
    note.found = true;
    note.redeemed = !query.isNull(QStringLiteral("REDEEMED")) && query.boolean(QStringLiteral("REDEEMED"));
    note.redeemedDate = query.date(QStringLiteral("REDEEMED_DATE"));
    note.amount = query.money(QStringLiteral("AMOUNT"));
    return note;
}

QString PaperMoneyOffice::Serial(int branch, int till, const QString &type, qint64 number)
{
    const auto digits = [](qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
    return digits(branch, 2) + digits(till, 2) + (type == GiftVoucher ? u'2' : u'1') + digits(number, 5);
}

QString PaperMoneyOffice::IssuedFor(const QString &transactionNo, int place)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT SERIAL_NO FROM PAPERMONEY WHERE TRANSACTION_NO = :TRANSACTION AND TRANSACTION_ITEM = :PLACE"),
              {{QStringLiteral("TRANSACTION"), transactionNo}, {QStringLiteral("PLACE"), place}});
    return query.eof() ? QString() : query.text(QStringLiteral("SERIAL_NO"));
}

QString PaperMoneyOffice::Issue(const QString &type, const Money &amount, const QString &transactionNo, int place,
                                const QDateTime &issued, QString *lastTried)
{
    // Sent before: the note stored then is the sale's note.
    const QString earlier = IssuedFor(transactionNo, place);
    if (!earlier.isEmpty()) {
        if (lastTried)
            *lastTried = earlier;
        return earlier;
    }

    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ID FROM PAPERMONEY ORDER BY SERIAL_NO DESC LIMIT 1"));
    qint64 number = query.eof() ? 1 : query.integer(QStringLiteral("ID")) + 1;

    for (int attempt = 0; attempt < IssueAttempts; ++attempt, ++number) {
        // Past the serials already stored, as the numbering has always done.
        for (;;) {
            query.run(QStringLiteral("SELECT ID FROM PAPERMONEY WHERE SERIAL_NO = :SERIAL"),
                      {{QStringLiteral("SERIAL"), Serial(m_till.branch, m_till.till, type, number)}});
            if (query.eof())
                break;
            ++number;
        }
        const QString serial = Serial(m_till.branch, m_till.till, type, number);
        if (lastTried)
            *lastTried = serial;
        // A serial another till stored in the meantime changes nothing here: the next is tried.
        query.run(QStringLiteral("INSERT INTO PAPERMONEY (SERIAL_NO, TYPE, AMOUNT, ISSUED_DATE, ISSUED_TIME, ISSUED_BY, "
                                 "ISSUED_BRANCH, TRANSACTION_NO, REDEEMED, TRANSACTION_ITEM) "
                                 "VALUES (:SERIAL, :TYPE, :AMOUNT, :DATE, :TIME, :STAFF, :BRANCH, :TRANSACTION, :REDEEMED, "
                                 ":PLACE) "
                                 "ON CONFLICT DO NOTHING"),
                  {{QStringLiteral("SERIAL"), serial},
                   {QStringLiteral("TYPE"), type},
                   {QStringLiteral("AMOUNT"), QVariant::fromValue(amount)},
                   {QStringLiteral("DATE"), issued.date()},
                   {QStringLiteral("TIME"), issued.time()},
                   {QStringLiteral("STAFF"), m_till.staff},
                   {QStringLiteral("BRANCH"), m_till.branch},
                   {QStringLiteral("TRANSACTION"), transactionNo},
                   {QStringLiteral("REDEEMED"), false},
                   {QStringLiteral("PLACE"), place}});
        if (query.rowsAffected() == 1) {
            logRow(serial);
            return serial;
        }
        // Refused for the sale's key rather than the serial: the note is there already.
        const QString stored = IssuedFor(transactionNo, place);
        if (!stored.isEmpty()) {
            if (lastTried)
                *lastTried = stored;
            return stored;
        }
    }
    return QString();
}

bool PaperMoneyOffice::Redeem(const QString &type, const QString &serial, const QDateTime &redeemed,
                              const QString &transactionNo)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE PAPERMONEY SET REDEEMED = :REDEEMED, REDEEMED_DATE = :DATE, REDEEMED_TIME = :TIME, "
                             "REDEEMED_BY = :STAFF, REDEEMED_BRANCH = :BRANCH, REDEEMED_TRANSACTION_NO = :SALE "
                             "WHERE SERIAL_NO = :SERIAL AND TYPE = :TYPE AND (REDEEMED IS NULL OR REDEEMED = :NOT_REDEEMED)"),
              {{QStringLiteral("REDEEMED"), true},
               {QStringLiteral("DATE"), redeemed.date()},
               {QStringLiteral("TIME"), redeemed.time()},
               {QStringLiteral("STAFF"), m_till.staff},
               {QStringLiteral("BRANCH"), m_till.branch},
               {QStringLiteral("SALE"), transactionNo},
               {QStringLiteral("SERIAL"), serial},
               {QStringLiteral("TYPE"), type},
               {QStringLiteral("NOT_REDEEMED"), false}});
    if (query.rowsAffected() == 1) {
        logRow(serial);
        return true;
    }
    return RedeemedBy(type, serial) == transactionNo;
}

QString PaperMoneyOffice::RedeemedBy(const QString &type, const QString &serial)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT REDEEMED, REDEEMED_TRANSACTION_NO FROM PAPERMONEY WHERE SERIAL_NO = :SERIAL AND TYPE = :TYPE"),
              {{QStringLiteral("SERIAL"), serial}, {QStringLiteral("TYPE"), type}});
    if (query.eof() || query.isNull(QStringLiteral("REDEEMED")) || !query.boolean(QStringLiteral("REDEEMED")))
        return QString();
    return query.text(QStringLiteral("REDEEMED_TRANSACTION_NO"));
}

bool PaperMoneyOffice::UndoRedeem(const QString &type, const QString &serial, const QString &transactionNo)
{
    DbQuery query(m_session);
    // Only that sale's redemption: one made by another sale in the meantime stays.
    query.run(QStringLiteral("UPDATE PAPERMONEY SET REDEEMED = :NOT_REDEEMED, REDEEMED_DATE = NULL, REDEEMED_TIME = NULL, "
                             "REDEEMED_BY = NULL, REDEEMED_BRANCH = NULL, REDEEMED_TRANSACTION_NO = NULL "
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

void PaperMoneyOffice::logRow(const QString &serial)
{
    if (!m_log)
        return;
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT * FROM PAPERMONEY WHERE SERIAL_NO = :SERIAL"), {{QStringLiteral("SERIAL"), serial}});
    if (!query.eof())
        m_log(QStringLiteral("PAPERMONEY"), query.record());
}
