/*
 * Turns a false RunQuery result into an exception; the runner holds db by reference, so db must
 * outlive it.
 */
#include "till/endofday/tillqueryrunner.h"

#include "till/foundation/dmdb.h"

TakingsQueryRunner tillQueryRunner(Till::TDMDB &db)
{
    return [&db](const QString &sql, const DbParams &params, DbQuery &query) {
        if (!db.RunQuery(sql, params, query))
            throw ReportQueryFailed();
    };
}
