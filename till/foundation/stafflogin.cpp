#include "till/foundation/stafflogin.h"

#include "till/foundation/dmdb.h"

StaffLogin::StaffLogin(Till::TDMDB &db)
    : m_db(db)
{
}

bool StaffLogin::IsCardEntry(const QString &entry)
{
    return entry.size() > 9;
}

std::optional<StaffCard> StaffLogin::FindCard(const QString &cardNumber)
{
    DbQuery &query = m_db.DBQueryLocal1;
    std::optional<StaffCard> card;
    if (m_db.RunQuery(QStringLiteral("SELECT USERNAME, PASSWORD FROM STAFF WHERE STAFF_CARDNO = :CARDNO"),
                      {{QStringLiteral("CARDNO"), cardNumber}}, query)
        && query.recordCount() == 1) {
        card = StaffCard{query.text(QStringLiteral("USERNAME")), query.text(QStringLiteral("PASSWORD"))};
    }
    query.close();  // no password stays in the query's rows
    return card;
}

std::optional<StaffUser> StaffLogin::CheckUserPassword(const QString &userName, const QString &password)
{
    DbQuery &query = m_db.DBQueryLocal1;
    std::optional<StaffUser> user;
    int matches = 0;
    if (m_db.RunQuery(QStringLiteral("SELECT ID, FIRST_NAME, USERNAME, SECURITY_LEVEL, PASSWORD FROM STAFF "
                                     "WHERE USERNAME = :USERNAME"),
                      {{QStringLiteral("USERNAME"), userName}}, query)) {
        for (; !query.eof(); query.next()) {
            // An empty stored password never matches: an empty entry is refused before this.
            const QString stored = query.text(QStringLiteral("PASSWORD"));
            if (stored.isEmpty() || stored != password)
                continue;
            ++matches;
            user = StaffUser{query.text(QStringLiteral("ID")), query.text(QStringLiteral("USERNAME")),
                             query.text(QStringLiteral("SECURITY_LEVEL")), query.text(QStringLiteral("FIRST_NAME"))};
        }
    }
    query.close();
    // Several rows with the same name and password are refused, as an unknown user is.
    if (matches != 1)
        return std::nullopt;
    return user;
}
