#pragma once

#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class DbQuery;

namespace Office::Reports {
class TFormSuppliers;
}

// A supplier as the check list offers it: its PARAMETERS ID and name.
struct PickedSupplier
{
    qint64 id = 0;
    QString name;

    bool operator==(const PickedSupplier &) const = default;
};

// Every supplier (PARAMETERS of TYPE "SUPPLIER") in name order; a failed query throws
// ReportQueryError.
QList<PickedSupplier> LoadSuppliers(const ReportQueryRunner &runQuery, DbQuery &query);

// The supplier pick before a run of the orders and aged-items reports: the check list is filled
// afresh (nothing ticked, one NAME=ID line per supplier) and shown. No supplier at all: "There is
// no Suppliers!" and the program ends (nothing then). Cancel: nothing. OK: the ticked suppliers
// in list order, also none. The IDs come from the loaded rows, never read back from the lines,
// so a name holding "=" keeps its ID.
std::optional<QList<PickedSupplier>> PickSuppliers(Office::Reports::TFormSuppliers &dialog,
                                                   const ReportQueryRunner &runQuery, DbQuery &query);

// The checks before a run of those reports: a first date after the second shows the date
// message and stops; then the pick on the data module's first query. The ticked suppliers, or
// nothing when the run stops.
std::optional<QList<PickedSupplier>> CheckDatesAndPickSuppliers(const QDate &first, const QDate &second,
                                                                const QString &dateMessage,
                                                                Office::Reports::TFormSuppliers &dialog);
