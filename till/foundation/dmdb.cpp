#include "till/foundation/dmdb.h"

#include "common/dialogs/waitclass.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/heldafterpost.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QRegularExpression>

#include <utility>

namespace Till {

TDMDB *DMDB = nullptr;

TDMDB::TDMDB(TDMHWS &hws)
    : DBQueryLocal1(SessionLocal)
    , DBQueryLocal2(SessionLocal)
    , DBTableLocal1(SessionLocal)
    , DBTableLocal2(SessionLocal)
    , DBQueryRemote1(SessionRemote)
    , DBQueryRemote2(SessionRemote)
    , DBQueryRemote3(SessionRemote)
    , DBTableRemote1(SessionRemote)
    , DBTableRemote2(SessionRemote)
    , DBTableRemote3(SessionRemote)
    , m_hws(hws)
{
    // Every row posted through the module's tables is written to the till log.
    const auto afterPost = [this](const QString &tableName, const QSqlRecord &record) {
        LogAfterPost(record, tableName);
    };
    for (DbTable *table : {&DBTableLocal1, &DBTableLocal2, &DBTableRemote1, &DBTableRemote2, &DBTableRemote3})
        table->setAfterPost(afterPost);
    if (!DMDB)
        DMDB = this;
    // The hardware module's manager checks (the card terminal) use the signed-on user's rights.
    m_hws.CheckRight = [this](const QString &right) { return CheckSecurity(right, true); };
    m_hws.TillDatabase = &SessionLocal;
}

TDMDB::~TDMDB()
{
    DisconnectLocalDB();
    DisconnectRemoteDB();
    m_settings = nullptr;
    m_hws.CheckRight = nullptr;
    m_hws.TillDatabase = nullptr;
    if (DMDB == this)
        DMDB = nullptr;
}

void TDMDB::SetSetup(TPOSSetupClass *settings)
{
    m_settings = settings;
}

void TDMDB::requestTermination()
{
    // The program ends when control returns to its event loop.
    m_terminateRequested = true;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TDMDB::ConnectLocalDB()
{
    if (!m_settings)
        return false;
    try {
        SessionLocal.disconnect();
        SessionLocal.connect(DbConnectionSettings::embedded(m_settings->GetDBDataPath()));
        return true;
    } catch (const std::exception &exception) {
        LogException(exception);
        MsgBox(QStringLiteral("TDMDB::ConnectLocalDB ") + TDMHWS::ExceptionMessage(exception));
        requestTermination();
        return false;
    }
}

bool TDMDB::DisconnectLocalDB()
{
    DBTableLocal1.close();
    DBTableLocal2.close();
    DBQueryLocal1.close();
    DBQueryLocal2.close();
    SessionLocal.disconnect();
    return true;
}

bool TDMDB::ConnectRemoteDB(bool showError)
{
    if (!m_settings)
        return false;
    if (SessionRemote.isConnected())
        return true;

    TWaitClass wait;
    try {
        wait.Show(QStringLiteral("Please wait... Connecting to Back Office: ") + m_settings->DBHost);
        QCoreApplication::processEvents();
        DisconnectRemoteDB();  // drops a half-open connection first
        // Without a host there is no back office to reach (an empty host would mean this PC).
        if (m_settings->DBHost.trimmed().isEmpty())
            throw DbError(DbError::Kind::Connection, QStringLiteral("No back-office database host is set (DBHost)."));
        QCoreApplication::processEvents();
        SessionRemote.connect(DbConnectionSettings::fromSettings(m_settings->DBHost, m_settings->DBName,
                                                                 m_settings->DBUser, m_settings->DBPassword));
        QCoreApplication::processEvents();
        wait.Close();
        return true;
    } catch (const std::exception &exception) {
        wait.Close();
        const QString message = withoutLogin(TDMHWS::ExceptionMessage(exception));
        m_hws.LogException(message);
        if (showError)
            MsgBox(QStringLiteral("TDMDB::ConnectRemoteDB ") + message);
        return false;
    }
}

QString TDMDB::withoutLogin(const QString &message) const
{
    // Connection errors name the login ("as <user>", "for user \"<user>\""); the till never
    // writes or shows its database user or password.
    QString text = message;
    if (!m_settings->DBPassword.isEmpty())
        text.replace(m_settings->DBPassword, QStringLiteral("********"));
    if (!m_settings->DBUser.isEmpty()) {
        const QRegularExpression user(QStringLiteral("\\b") + QRegularExpression::escape(m_settings->DBUser)
                                      + QStringLiteral("\\b"));
        text.replace(user, QStringLiteral("********"));
    }
    return text;
}

bool TDMDB::DisconnectRemoteDB()
{
    DBTableRemote1.close();
    DBTableRemote2.close();
    DBTableRemote3.close();
    DBQueryRemote1.close();
    DBQueryRemote2.close();
    DBQueryRemote3.close();
    SessionRemote.disconnect();
    return true;
}

bool TDMDB::RunQuery(const QString &sql, const DbParams &values, DbQuery &query)
{
    try {
        query.run(sql, values);
        return true;
    } catch (const std::exception &exception) {
        query.close();
        LogException(exception);
        MsgBox(QStringLiteral("TDMDB::RunQuery") + TDMHWS::ExceptionMessage(exception));
        return false;
    }
}

bool TDMDB::OpenTable(DbTable &table, const QString &tableName)
{
    try {
        table.close();
        table.open(tableName);
        return true;
    } catch (const std::exception &exception) {
        LogException(exception);
        return false;
    }
}

bool TDMDB::CheckSecurity(const QString &functionName, bool showMessage)
{
    m_hws.ParkCursor();
    if (SecurityLevel.isEmpty())
        return false;  // a user without a security level holds no right

    const bool granted = RunQuery(QStringLiteral("SELECT SECURITY_LEVEL FROM SECURITY "
                                                 "WHERE SECURITY_LEVEL = :LEVEL AND SECURITY_FUNCTION = :FUNCTION"),
                                  {{QStringLiteral("LEVEL"), SecurityLevel}, {QStringLiteral("FUNCTION"), functionName}},
                                  DBQueryLocal1)
        && !DBQueryLocal1.isEmpty();
    if (!granted && showMessage) {
        m_hws.ShowMsg(QStringLiteral("You do not have the required security level for:\n\n") + functionName,
                      QStringLiteral("Message"));
    }
    return granted;
}

void TDMDB::ClearUser()
{
    UserID.clear();
    UserName.clear();
    SecurityLevel.clear();
    FirstName.clear();
}

QString TDMDB::SaveNoSale(int reasonId, const QString &reason)
{
    return saveDrawerEvent(QStringLiteral("TDMDB::SaveNoSale"), QStringLiteral("NOSALE"), reasonId, Money(), reason);
}

QString TDMDB::SavePayoutPayIn(const QString &type, int reasonId, const Money &amount, const QString &reason)
{
    return saveDrawerEvent(QStringLiteral("TDMDB::SavePayoutPayIn"), type, reasonId, amount, reason);
}

QString TDMDB::saveDrawerEvent(const QString &operation, const QString &type, int reasonId, const Money &amount,
                               const QString &reason)
{
    // Both tables get the same row in one transaction: a failure leaves neither.
    HeldAfterPost held({&DBTableLocal1}, [this](const QString &tableName, const QSqlRecord &record) {
        LogAfterPost(record, tableName);
    });
    QString id;
    try {
        if (!m_settings)
            throw DbError(DbError::Kind::Other, QStringLiteral("The till settings are not set."));
        const QDateTime now = QDateTime::currentDateTime();
        DbTransaction transaction(SessionLocal);
        for (const QString &table : {QStringLiteral("OPENTILL"), QStringLiteral("OPENTILLZREAD")}) {
            DBTableLocal1.close();
            DBTableLocal1.open(table);
            DBTableLocal1.append();
            DBTableLocal1.setValue(QStringLiteral("TYPE"), type);
            DBTableLocal1.setValue(QStringLiteral("AMOUNT"), amount);
            DBTableLocal1.setValue(QStringLiteral("REASON_ID"), reasonId);
            DBTableLocal1.setValue(QStringLiteral("REASON"), reason);
            DBTableLocal1.setValue(QStringLiteral("STAFF"), UserID.toLongLong());
            DBTableLocal1.setValue(QStringLiteral("DATE"), now.date());
            DBTableLocal1.setValue(QStringLiteral("TIME"), now.time());
            DBTableLocal1.setValue(QStringLiteral("BRANCH_ID"), m_settings->TillBranchID);
            DBTableLocal1.setValue(QStringLiteral("POS_ID"), m_settings->TillPOSID);
            DBTableLocal1.post();
            if (id.isEmpty())
                id = DBTableLocal1.lastInsertId().toString();
        }
        DBTableLocal1.close();
        transaction.commit();
    } catch (const std::exception &exception) {
        DBTableLocal1.close();  // drops the pending row
        LogException(exception);
        m_hws.ShowMsg(operation + TDMHWS::ExceptionMessage(exception), QStringLiteral("Message"));
        return QString();
    }
    held.release();
    return id;
}

void TDMDB::LogException(const std::exception &exception, const QString &context)
{
    m_hws.LogException(exception, context);
}

void TDMDB::LogAfterPost(const QSqlRecord &record, const QString &tableName)
{
    m_hws.Log().logAfterPost(tableName, record, true);
}

void TDMDB::MsgBox(const QString &text)
{
    m_hws.MsgBox(text, MessageKind::Error);
}

} // namespace Till
