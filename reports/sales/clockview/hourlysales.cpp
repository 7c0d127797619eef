/*
 * Works out ISO weeks and fills the grid of sales by hour and weekday. Run() sizes the grid,
 * writes the captions, runs the grouped query and keeps each result line both as figures and as
 * the text of a cell. FillMatrixTotals() adds those figures up, so it must come last. Quantity and
 * value are both stored on every run; the mode only picks which one is written.
 */
#include "reports/sales/clockview/hourlysales.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

namespace IsoWeeks {

// The Thursday of that day's week is 31 December at the latest, so the week still belongs to this
// year. 2026 gives 53 and 2027 gives 52.
int WeeksIn(int year)
{
    // 28 December always lies in the year's last week.
    return QDate(year, 12, 28).weekNumber();
}

std::optional<QDate> Monday(int year, int week)
{
    if (week < 1 || week > WeeksIn(year))
        return std::nullopt;
    const QDate fourth(year, 1, 4);  // always in week 1
    // 4 January 2026 is a Sunday (7), so week 1 starts 1 - 7 = -6 days from it, on 29 December
    // 2025. Week 51 starts 350 days later, on 14 December 2026.
    return fourth.addDays(1 - fourth.dayOfWeek() + 7 * (week - 1));
}

} // namespace IsoWeeks

namespace {

// 9 gives "09.00 to 10.00" and 23 gives "23.00 to 24.00".
QString hourLabel(int hour)
{
    return QStringLiteral("%1.00 to %2.00").arg(hour, 2, 10, QLatin1Char('0')).arg(hour + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

// The grid and the query are held by reference and must outlive this object.
HourlySales::HourlySales(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

QString HourlySales::Sql(bool oneCashier)
{
    // The hour is the first two characters of TIME as text ("HH:mm:ss" on both databases); the
    // day of the week follows from DATE.
    const QString hour = QStringLiteral("SUBSTR(CAST(TIME AS VARCHAR(8)), 1, 2)");
    // Gives one line for each date and hour that has sales, and none for an empty hour. :CASHIER
    // exists only with oneCashier, so Run() must bind it under the same condition.
    return QStringLiteral("SELECT DATE, ") + hour
        + QStringLiteral(" AS HOUR_TEXT, SUM(QUANTITY) AS QTY, SUM(TOTAL_PRICE) AS PRICE FROM TRANSACTIONS "
                         "WHERE DATE >= :START AND DATE <= :END")
        + (oneCashier ? QStringLiteral(" AND CASHIER = :CASHIER") : QString()) + QStringLiteral(" GROUP BY DATE, ") + hour
        + QStringLiteral(" ORDER BY DATE, HOUR_TEXT");
}

void HourlySales::InitReportGrid()
{
    m_grid.setColCount(Columns);
    // Must come before the captions, which it would otherwise wipe.
    m_grid.clearCells();
    for (int column = 0; column < Columns; ++column)
        m_grid.setColumnWidth(column, 110);
    const QStringList header = {"Hours:", "Monday:", "Tuesday:", "Wednesday:", "Thursday:", "Friday:", "Saturday:",
                                "Sunday:", "TOTALS:"};
    for (int column = 0; column < Columns; ++column)
        m_grid.setCell(column, 0, header[column]);
    for (int hour = 0; hour < 24; ++hour)
        m_grid.setCell(0, hour + 1, hourLabel(hour));
    // Goes into the last row of the grid as it stands. Run() sets 26 rows first, which makes this
    // row 25, the TotalsRow.
    m_grid.setCell(0, m_grid.rowCount() - 1, QStringLiteral("TOTALS:"));
}

void HourlySales::Run(const QDate &monday, int cashier, Mode mode)
{
    m_grid.setRowCount(Rows);
    InitReportGrid();
    // Figures left from an earlier run would still count in the totals of hours that have no lines
    // now.
    m_quantity = {};
    m_value = {};
    DbParams params = {{QStringLiteral("START"), monday}, {QStringLiteral("END"), monday.addDays(6)}};
    if (cashier != 0)
        params.append({QStringLiteral("CASHIER"), cashier});
    m_runQuery(Sql(cashier != 0), params, m_query);
    for (; !m_query.eof(); m_query.next()) {
        // Monday is 1, so the day is also the grid column, while the arrays count from 0:
        // Wednesday 09:00 goes to cell (3, 10) and m_quantity[9][2].
        const int day = m_query.date(QStringLiteral("DATE")).dayOfWeek();
        const int hour = m_query.text(QStringLiteral("HOUR_TEXT")).toInt();
        // The arrays hold hours 0 to 23, so any other hour is left out of both cells and totals.
        if (hour < 0 || hour > 23)
            continue;
        m_quantity[hour][day - 1] = m_query.integer(QStringLiteral("QTY"));
        m_value[hour][day - 1] = m_query.money(QStringLiteral("PRICE"));
        m_grid.setCell(day, hour + 1, mode == Mode::Quantity ? QString::number(*m_quantity[hour][day - 1])
                                                             : Formats::fixed2(*m_value[hour][day - 1]));
    }
    FillMatrixTotals(mode);
}

// An hour without lines adds nothing, so its cell stays empty while its total reads as zero. The
// grand total is the sum of the hour totals.
void HourlySales::FillMatrixTotals(Mode mode)
{
    // The figures as written are added, never the cells read back.
    std::array<qint64, 7> dayQuantity{};
    std::array<Money, 7> dayValue{};
    qint64 quantity = 0;
    Money value;
    for (int hour = 0; hour < 24; ++hour) {
        qint64 hourQuantity = 0;
        Money hourValue;
        for (int day = 0; day < 7; ++day) {
            hourQuantity += m_quantity[hour][day].value_or(0);
            hourValue += m_value[hour][day].value_or(Money());
            dayQuantity[day] += m_quantity[hour][day].value_or(0);
            dayValue[day] += m_value[hour][day].value_or(Money());
        }
        m_grid.setCell(TotalsColumn, hour + 1,
                       mode == Mode::Quantity ? QString::number(hourQuantity) : Formats::fixed2(hourValue));
        quantity += hourQuantity;
        value += hourValue;
    }
    for (int day = 0; day < 7; ++day)
        m_grid.setCell(day + 1, TotalsRow, mode == Mode::Quantity ? QString::number(dayQuantity[day]) : Formats::fixed2(dayValue[day]));
    m_grid.setCell(TotalsColumn, TotalsRow, mode == Mode::Quantity ? QString::number(quantity) : Formats::fixed2(value));
}
