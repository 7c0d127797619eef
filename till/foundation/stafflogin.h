#pragma once

#include <QString>

#include <optional>

namespace Till { class TDMDB; }

// A STAFF row found by a staff card: the user name it signs on as, and the password that card
// logins are checked with. The password stays in code; it never goes into a widget.
struct StaffCard
{
    QString UserName;
    QString Password;
};

// The user a successful login signs on.
struct StaffUser
{
    QString UserID;
    QString UserName;
    QString SecurityLevel;
    QString FirstName;
};

// The login's checks against the till's copy of STAFF. Rows are fetched by user name (or card
// number) and passwords compared here, exactly as entered; the password is never part of a
// query's condition, a log line or a message.
class StaffLogin
{
public:
    explicit StaffLogin(Till::TDMDB &db);

    // Entries of 10 characters or more are card numbers.
    static bool IsCardEntry(const QString &entry);

    // The STAFF row holding the card number, when exactly one row holds it.
    std::optional<StaffCard> FindCard(const QString &cardNumber);
    // The user whose name and password match, when exactly one STAFF row matches both.
    std::optional<StaffUser> CheckUserPassword(const QString &userName, const QString &password);

private:
    Till::TDMDB &m_db;
};
