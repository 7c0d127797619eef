#include "office/launcher/backwing/stafflogin.h"

#include "office/framework/dmdb.h"
#include "platform/db/dbquery.h"

StaffLogin::StaffLogin(Office::TDMDB &db)
    : m_db(db)
{
}

StaffLogin::Result StaffLogin::Check(const QString &userName, const QString &password)
{
    Result result;
    if (!m_db.ConnectRemoteDB()) {
        result.outcome = Outcome::NoConnection;
        return result;
    }
    DbQuery &query = m_db.DBQueryRemote1;
    const bool found = m_db.RunQuery(
        QStringLiteral("SELECT ID, USERNAME, SECURITY_LEVEL FROM STAFF WHERE USERNAME = :USERNAME AND PASSWORD = :PASSWORD "
                       "ORDER BY ID"),
        {{QStringLiteral("USERNAME"), userName}, {QStringLiteral("PASSWORD"), password}}, query);
    if (!found || query.isEmpty())
        return result;
    result.securityLevel = query.text(QStringLiteral("SECURITY_LEVEL"));
    result.staffId = query.text(QStringLiteral("ID"));
    result.userName = query.text(QStringLiteral("USERNAME"));
    m_db.SecurityLevel = result.securityLevel;
    result.outcome = m_db.WriteUserFile(result.userName, result.staffId) ? Outcome::SignedOn : Outcome::UserFileFailed;
    return result;
}
