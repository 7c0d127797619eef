#include "till/foundation/cardterminal/cardcommandlog.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

const QString CardCommandLog::Login = QStringLiteral("LOGIN");
const QString CardCommandLog::Purchase = QStringLiteral("PURCHASE");
const QString CardCommandLog::Refund = QStringLiteral("REFUND");
const QString CardCommandLog::Offline = QStringLiteral("OFFLINE");
const QString CardCommandLog::XReport = QStringLiteral("XREPORT");
const QString CardCommandLog::ZReport = QStringLiteral("ZREPORT");
const QString CardCommandLog::Payment = QStringLiteral("PAYMENT");
const QString CardCommandLog::Unknown = QStringLiteral("UNKNOWN");
const QString CardCommandLog::Awaited = QStringLiteral("AWAITED");
const QString CardCommandLog::Answered = QStringLiteral("ANSWERED");
const QString CardCommandLog::Closed = QStringLiteral("CLOSED");
const QString CardCommandLog::ByAnswer = QStringLiteral("ANSWER");
const QString CardCommandLog::NotSent = QStringLiteral("NOT SENT");
const QString CardCommandLog::ByManager = QStringLiteral("MANAGER");
const QString CardCommandLog::Settled = QStringLiteral("SETTLED");
const QString CardCommandLog::Replaced = QStringLiteral("REPLACED");

namespace {

const QString lineEnd = QStringLiteral("\r\n");

} // namespace

QString CardCommandLog::Command::what() const
{
    if (kind == Purchase)
        return QStringLiteral("the payment of %1").arg(amount.toText());
    if (kind == Refund)
        return QStringLiteral("the refund of %1").arg(amount.abs().toText());
    if (kind == Payment)
        return QStringLiteral("a payment of an earlier run");
    if (kind == Login)
        return QStringLiteral("the login");
    if (kind == Offline)
        return QStringLiteral("the push of offline payments");
    if (kind == XReport || kind == ZReport)
        return QStringLiteral("the request for its report");
    return QStringLiteral("a command of an earlier run that the till cannot read back");
}

QStringList CardCommandLog::Command::receiptLines() const
{
    QStringList lines = receipts.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

CardCommandLog::CardCommandLog(DbSession &session, std::function<QDateTime()> now)
    : m_session(session)
    , m_now(std::move(now))
{
}

QDateTime CardCommandLog::now() const
{
    // Whole seconds: both databases give back what was stored.
    QDateTime when = m_now ? m_now() : QDateTime::currentDateTime();
    when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
    return when;
}

qint64 CardCommandLog::Record(const QString &kind, const QString &command, const Money &amount,
                              const Money &cashBack, const QString &saleNo)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("INSERT INTO CARDCOMMANDS (KIND, COMMAND, AMOUNT, CASHBACK, SALE_NO, STATE, SENT_AT) "
                             "VALUES (:KIND, :COMMAND, :AMOUNT, :CASHBACK, :SALE, :STATE, :SENT) RETURNING ID"),
              {{QStringLiteral("KIND"), kind},
               {QStringLiteral("COMMAND"), command},
               {QStringLiteral("AMOUNT"), QVariant::fromValue(amount)},
               {QStringLiteral("CASHBACK"), QVariant::fromValue(cashBack)},
               {QStringLiteral("SALE"), saleNo},
               {QStringLiteral("STATE"), Awaited},
               {QStringLiteral("SENT"), now()}});
    return query.integer(QStringLiteral("ID"));
}

void CardCommandLog::StoreAnswer(qint64 id, const QString &answer, int result, const QString &tenderName,
                                 const QString &message)
{
    const std::optional<Command> command = Find(id);
    const bool staysOpen = command && result == 0 && (command->isPayment() || command->kind == ZReport);
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE CARDCOMMANDS SET STATE = :STATE, ANSWER = :ANSWER, RESULT = :RESULT, "
                             "TENDER_NAME = :TENDER, MESSAGE = :MESSAGE, ANSWERED_AT = :AT, CLOSED_BY = :BY, "
                             "CLOSED_AT = :CLOSED WHERE ID = :ID"),
              {{QStringLiteral("STATE"), staysOpen ? Answered : Closed},
               {QStringLiteral("ANSWER"), answer},
               {QStringLiteral("RESULT"), result},
               {QStringLiteral("TENDER"), tenderName.left(40)},
               {QStringLiteral("MESSAGE"), message},
               {QStringLiteral("AT"), now()},
               {QStringLiteral("BY"), staysOpen ? QVariant(QMetaType::fromType<QString>()) : QVariant(ByAnswer)},
               {QStringLiteral("CLOSED"), staysOpen ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(now())},
               {QStringLiteral("ID"), id}});
}

void CardCommandLog::AddReceipt(qint64 id, const QStringList &lines)
{
    const std::optional<Command> command = Find(id);
    if (!command)
        return;
    QString text = command->receipts;
    for (const QString &line : lines)
        text += line + lineEnd;
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE CARDCOMMANDS SET RECEIPTS = :TEXT WHERE ID = :ID"),
              {{QStringLiteral("TEXT"), text}, {QStringLiteral("ID"), id}});
}

void CardCommandLog::Close(qint64 id, const QString &by)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE CARDCOMMANDS SET STATE = :STATE, CLOSED_BY = :BY, CLOSED_AT = :AT "
                             "WHERE ID = :ID AND STATE <> :STATE"),
              {{QStringLiteral("STATE"), Closed},
               {QStringLiteral("BY"), by},
               {QStringLiteral("AT"), now()},
               {QStringLiteral("ID"), id}});
}

bool CardCommandLog::CloseForSale(qint64 id, const QString &transactionNo)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("UPDATE CARDCOMMANDS SET STATE = :CLOSED, CLOSED_BY = :BY, CLOSED_AT = :AT "
                             "WHERE ID = :ID AND STATE = :ANSWERED AND RESULT = 0"),
              {{QStringLiteral("CLOSED"), Closed},
               {QStringLiteral("BY"), transactionNo},
               {QStringLiteral("AT"), now()},
               {QStringLiteral("ID"), id},
               {QStringLiteral("ANSWERED"), Answered}});
    return query.rowsAffected() == 1;
}

QList<CardCommandLog::Command> CardCommandLog::select(const QString &where, const DbParams &params)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT * FROM CARDCOMMANDS WHERE ") + where + QStringLiteral(" ORDER BY ID"), params);
    QList<Command> commands;
    for (; !query.eof(); query.next()) {
        Command command;
        command.id = query.integer(QStringLiteral("ID"));
        command.kind = query.text(QStringLiteral("KIND"));
        command.command = query.text(QStringLiteral("COMMAND"));
        command.amount = query.money(QStringLiteral("AMOUNT"));
        command.cashBack = query.money(QStringLiteral("CASHBACK"));
        command.saleNo = query.text(QStringLiteral("SALE_NO"));
        command.state = query.text(QStringLiteral("STATE"));
        command.sentAt = query.dateTime(QStringLiteral("SENT_AT"));
        command.answer = query.text(QStringLiteral("ANSWER"));
        command.result = query.isNull(QStringLiteral("RESULT")) ? -1 : int(query.integer(QStringLiteral("RESULT")));
        command.tenderName = query.text(QStringLiteral("TENDER_NAME"));
        command.message = query.text(QStringLiteral("MESSAGE"));
        command.receipts = query.text(QStringLiteral("RECEIPTS"));
        command.answeredAt = query.dateTime(QStringLiteral("ANSWERED_AT"));
        command.closedBy = query.text(QStringLiteral("CLOSED_BY"));
        commands << command;
    }
    return commands;
}

std::optional<CardCommandLog::Command> CardCommandLog::Find(qint64 id)
{
    const QList<Command> found = select(QStringLiteral("ID = :ID"), {{QStringLiteral("ID"), id}});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<CardCommandLog::Command> CardCommandLog::AwaitedCommands()
{
    return select(QStringLiteral("STATE = :STATE"), {{QStringLiteral("STATE"), Awaited}});
}

QList<CardCommandLog::Command> CardCommandLog::ApprovedWithoutSale()
{
    return select(QStringLiteral("STATE = :STATE AND RESULT = 0 AND KIND IN (:PURCHASE, :REFUND, :PAYMENT)"),
                  {{QStringLiteral("STATE"), Answered},
                   {QStringLiteral("PURCHASE"), Purchase},
                   {QStringLiteral("REFUND"), Refund},
                   {QStringLiteral("PAYMENT"), Payment}});
}

std::optional<CardCommandLog::Command> CardCommandLog::OpenZReport()
{
    const QList<Command> found = select(QStringLiteral("STATE = :STATE AND KIND = :KIND"),
                                        {{QStringLiteral("STATE"), Answered}, {QStringLiteral("KIND"), ZReport}});
    if (found.isEmpty())
        return std::nullopt;
    return found.last();
}

std::optional<CardCommandLog::Command> CardCommandLog::FindAnswer(const QString &command, const QString &answer)
{
    const QList<Command> found = select(QStringLiteral("COMMAND = :COMMAND AND ANSWER = :ANSWER"),
                                        {{QStringLiteral("COMMAND"), command}, {QStringLiteral("ANSWER"), answer}});
    if (found.isEmpty())
        return std::nullopt;
    return found.last();
}
