#pragma once

#include "platform/db/dbparams.h"

#include <QString>
#include <QStringList>
#include <functional>

class DbQuery;
class DbSession;

// The reasons of one PARAMETERS type (NOSALE, PAYOUT, PAYIN, PRICESHIFT, RETURN) as the till's
// touch lists offer them: NAME=ID items in name order.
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
};
