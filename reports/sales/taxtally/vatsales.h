#pragma once

#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QStringList>

class DbQuery;

// The overall figures of a VAT sales run.
struct VatSalesTotals
{
    double vatPaid = 0;
    double gross = 0;
    double cost = 0;
    double discount = 0;
    double net = 0;
};

// Builds Taxtally's grid: per ticked VAT rate with sales in the range a header row, one row per
// day (VAT paid, gross, cost, discount, net; a day's positive sales scaled to the chosen
// percentage first), a "TOTALS:" row and two empty rows; then the "OVERALL TOTALS:" row.
class VatSales
{
public:
    static constexpr int Columns = 11;

    VatSales(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // The check list's entries: one per VAT name (its lowest ID's row) in name order, each the
    // rate as "0.00", "=", the ID.
    QStringList LoadVatRateList();

    void InitReportGrid();
    // Ticked entries in list order; a rate ticked twice is reported once.
    void Run(const QStringList &tickedEntries, const QDate &start, const QDate &end, int salesPercent);
    const VatSalesTotals &Totals() const { return m_totals; }

private:
    void writeRow(int row, const QString &label, const QString &date, const VatSalesTotals &figures);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    VatSalesTotals m_totals;
};
