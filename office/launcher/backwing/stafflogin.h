#pragma once

#include <QString>

namespace Office { class TDMDB; }

// Backwing's check of a user against STAFF: the user name and password must name one row.
// A user found becomes the data module's user (its security level, and user.txt for the
// programs started later). Runs on the back-office data module, which connects when needed.
class StaffLogin
{
public:
    enum class Outcome {
        SignedOn,       // found, and user.txt written
        Refused,        // no such user and password (or the query failed, as logged)
        NoConnection,   // the back-office database could not be reached
        UserFileFailed  // found, but user.txt could not be written
    };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        QString staffId;
        QString userName;
        QString securityLevel;
    };

    explicit StaffLogin(Office::TDMDB &db);

    Result Check(const QString &userName, const QString &password);

private:
    Office::TDMDB &m_db;
};
