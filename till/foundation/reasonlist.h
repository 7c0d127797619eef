#pragma once

#include "platform/db/dbparams.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DbQuery;
class DbSession;

// The reasons of one PARAMETERS type (NOSALE, PAYOUT, PAYIN, PRICESHIFT, RETURN) as the till's
// touch lists offer them: NAME=ID items in name order, each name as stored. An item's name is
// for display only: what is stored is the name read again by the chosen ID.
class ReasonList
{
public:
    // Runs the statement with its values bound on the caller's query; false when it failed
    // (the runner reports the failure).
    using Runner = std::function<bool(const QString &sql, const DbParams &values, DbQuery &query)>;
    enum class Names {
        All,
        NamedOnly  // a reason with no name (or only blanks) is left out
    };

    // None when the query failed.
    static QStringList Items(DbSession &session, const Runner &run, const QString &type, Names names = Names::All);
    // The name of the reason of that type and ID as stored; none when there is no such reason
    // or the query failed.
    static std::optional<QString> Name(DbSession &session, const Runner &run, const QString &type, const QString &id);
};
