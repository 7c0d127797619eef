#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>

#include <array>
#include <optional>

class DbQuery;

// Weeks of the ISO 8601 calendar (Monday to Sunday; week 1 holds the year's first Thursday).
namespace IsoWeeks {
// 52 or 53.
int WeeksIn(int year);
// The Monday of the week, or none for a week the year does not have.
std::optional<QDate> Monday(int year, int week);
} // namespace IsoWeeks

// Builds Clockview's matrix: 24 hour rows by the 7 days of one week, the quantity or the value
// sold in each hour, a total per day, per hour and the grand total.
class HourlySales
{
public:
    static constexpr int Columns = 9;
    static constexpr int Rows = 26;
    static constexpr int TotalsRow = 25;
    static constexpr int TotalsColumn = 8;

    enum class Mode { Quantity, Price };

    HourlySales(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    static QString Sql(bool oneCashier);
    // The header row, the hour labels and the "TOTALS:" caption over empty cells.
    void InitReportGrid();
    // The lines of the seven days from monday, of all cashiers (0) or of one.
    void Run(const QDate &monday, int cashier, Mode mode);

private:
    void FillMatrixTotals(Mode mode);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    // The figures as written, by hour and day; an hour without lines holds none.
    std::array<std::array<std::optional<qint64>, 7>, 24> m_quantity{};
    std::array<std::array<std::optional<Money>, 7>, 24> m_value{};
};
