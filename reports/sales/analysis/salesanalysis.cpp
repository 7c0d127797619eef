/*
 * Builds the grouped SQL of a sales analysis, runs it and writes rows, subtotals and repeated
 * headers into the grid while adding up the grand totals. A SalesAnalysisProgram supplies the
 * query pieces, the layout and the label function, and SalesAnalysis combines them with the user's
 * filter. Run is the main path: Sql and Params, the query, then a single pass that closes a group
 * whenever the label or VAT rate changes. Totals() belongs to the last Run that returned true. The
 * grid and the query object are the caller's and must outlive the engine.
 */
#include "reports/sales/analysis/salesanalysis.h"

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "core/formats.h"
#include "reports/shell/reportformats.h"

#include <QLocale>

namespace {

// WriteHeaderRow reads one entry for each of the twelve columns, so the blank last entry is
// needed. From the sales on, both header lists must keep the order in which writeFigures writes.
const QStringList HeadersA = {"BRANCH", "DATE", "SALES", "DISCOUNTS", "NSP", "NET", "VAT",
                              "COST", "PROFIT", "MARGIN", "UNITS", ""};
const QStringList FiguresB = {"DATE:", "SALES:", "DISCOUNTS:", "NSP:", "NET:", "VAT:", "COST:",
                              "PROFIT:", "MARGIN:", "UNITS:"};

// The margin has no field because percentages cannot be added; it is worked out anew from the
// sums. A new additive figure has to be added here too, or subtotals and grand totals stay without
// it.
AnalysisFigures &operator+=(AnalysisFigures &sum, const AnalysisFigures &row)
{
    sum.sales += row.sales;
    sum.discounts += row.discounts;
    sum.nsp += row.nsp;
    sum.cost += row.cost;
    sum.vat += row.vat;
    sum.net += row.net;
    sum.profit += row.profit;
    sum.units += row.units;
    return sum;
}

} // namespace

// A shorter name is taken whole. Different departments can get the same label: "Shirts long" and
// "Shirts short" under "Menswear" both give "Menswe:Shirts", and Run joins them into one group
// where their rows meet at the same rate.
QString DepartmentLabel(const QString &parentName, const QString &name)
{
    return parentName.left(6) + QLatin1Char(':') + name.left(6);
}

double AnalysisFigures::VatOf(double rate, double sales)
{
    return rate > 0 ? sales - sales / (1 + rate / 100) : 0;
}

// With a rate of 20, sales of 120 and a cost of 40, net is 100 and the margin 60.
double AnalysisFigures::MarginPercent(double rate, double sales, double cost)
{
    const double net = sales / (1 + rate / 100);
    return PercentOf(net - cost, net);
}

// Weights the margin by NET: a profit of 60 on 100 and one of 60 on 300 give 120 / 400 = 30
// percent, where the mean of the two margins would be 40.
double AnalysisTotals::Margin() const
{
    return PercentOf(grand.profit, grand.net);
}

// The lines are summed per branch, day, VAT rate and group ID alone, in the order of the index
// TRANSACTIONS_ANALYSIS, which holds every column the sums read: the names are joined to the
// far fewer sums afterwards. A branch, department (PARAMETERS) and category ID names one row, so
// joining after the sums drops and keeps the same lines as joining before them. A category's
// name is the first of the copies its products carry, the same on every row of the category.
const SalesAnalysisProgram &SalesAnalysisProgram::TotalSales()
{
    // The values are given by position and must follow the field order of the struct. The empty
    // group key makes Sql and Params leave out their group parts, and the inner join drops lines
    // whose PLU is not in PRODUCTS.
    static const SalesAnalysisProgram program{
        QStringLiteral("Total Sales Reports"),
        QStringLiteral("Total Sales Report"),
        false,
        QString(),
        1,
        QStringLiteral(" INNER JOIN PRODUCTS ON PRODUCTS.PLU = T.PLU"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("B.NAME NULLS FIRST"),
        [](const DbQuery &row) { return row.text(QStringLiteral("BRANCH_NAME")); }};
    return program;
}

const SalesAnalysisProgram &SalesAnalysisProgram::DepartmentSales()
{
    // The inner join on PARAMETERS drops sums whose department ID has no row there. The order keys
    // are the full names from which the label is cut.
    static const SalesAnalysisProgram program{
        QStringLiteral("Department Sales Reports"),
        QStringLiteral("Department Sales Report"),
        true,
        QStringLiteral("DEPARTMENT:"),
        2,
        QString(),
        QStringLiteral("T.DEPT_ID"),
        QStringLiteral("P.NAME AS NAME, P.PARENT_NAME AS PARENT_NAME, "),
        QStringLiteral(" INNER JOIN PARAMETERS P ON P.ID = S.GROUP_ID"),
        QStringLiteral("P.PARENT_NAME NULLS FIRST, P.NAME NULLS FIRST"),
        [](const DbQuery &row) {
            return DepartmentLabel(row.text(QStringLiteral("PARENT_NAME")), row.text(QStringLiteral("NAME")));
        },
        true};
    return program;
}

const SalesAnalysisProgram &SalesAnalysisProgram::CategorySales()
{
    // The subquery gives one row per category, so the join cannot multiply a sum. Being a left
    // join, it also keeps sums without a matching category, with a null name.
    static const SalesAnalysisProgram program{
        QStringLiteral("Category Sales Reports"),
        QStringLiteral("Category Sales Report"),
        true,
        QStringLiteral("CATEGORY:"),
        2,
        QStringLiteral(" INNER JOIN PRODUCTS ON PRODUCTS.PLU = T.PLU"),
        QStringLiteral("PRODUCTS.CATEGORY_ID"),
        QStringLiteral("C.CATEGORY_NAME AS CATEGORY_NAME, "),
        QStringLiteral(" LEFT JOIN (SELECT CATEGORY_ID, MIN(CATEGORY_NAME) AS CATEGORY_NAME FROM PRODUCTS "
                       "GROUP BY CATEGORY_ID) C ON C.CATEGORY_ID = S.GROUP_ID"),
        QStringLiteral("C.CATEGORY_NAME NULLS FIRST"),
        [](const DbQuery &row) { return row.text(QStringLiteral("CATEGORY_NAME")); }};
    return program;
}

SalesAnalysis::SalesAnalysis(const SalesAnalysisProgram &program, ReportGrid &grid, ReportQueryRunner runQuery,
                             DbQuery &query)
    : m_program(program), m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
    // One statement runs over a week or a whole year.
    m_query.setPlanEachRun(true);
    // Set for false as well, so that a query object used before by another program does not keep
    // that program's choice.
    m_query.setInOneProcess(m_program.inOneProcess);
}

QString SalesAnalysis::Sql(const SalesAnalysisFilter &filter) const
{
    const bool grouped = !m_program.groupKey.isEmpty();
    QString sums = QStringLiteral("SELECT T.BRANCH_ID, ")
        + (grouped ? m_program.groupKey + QStringLiteral(" AS GROUP_ID, ") : QString())
        + QStringLiteral("T.DATE, T.VAT_RATE, SUM(T.QUANTITY) AS TOTAL_QTY, SUM(T.COST_PRICE) AS TOTAL_COST, "
                         "SUM(T.QUANTITY * T.RETAIL_PRICE) AS TOTAL_NSP, SUM(T.TOTAL_PRICE) AS TOTAL_SALES, "
                         "SUM(T.DISCOUNT) AS TOTAL_DISCOUNTS FROM TRANSACTIONS T")
        + m_program.lineJoins + QStringLiteral(" WHERE T.DATE >= :START_DATE AND T.DATE <= :END_DATE");
    if (filter.branchId)
        sums += QStringLiteral(" AND T.BRANCH_ID = :BRANCH_ID");
    if (filter.groupId && grouped)
        sums += QStringLiteral(" AND ") + m_program.groupKey + QStringLiteral(" = :GROUP_ID");
    // The criteria can follow directly because the date range always opens a WHERE clause before
    // them.
    sums += filter.criteria.text;
    // The keys in the index's order, so that the sums can be read off it without sorting.
    sums += QStringLiteral(" GROUP BY T.DATE, T.BRANCH_ID, T.VAT_RATE")
        + (grouped ? QStringLiteral(", ") + m_program.groupKey : QString());

    QString sql = QStringLiteral("SELECT B.NAME AS BRANCH_NAME, S.BRANCH_ID, ")
        + (grouped ? QStringLiteral("S.GROUP_ID, ") + m_program.nameColumns : QString())
        + QStringLiteral("S.DATE, S.VAT_RATE, S.TOTAL_QTY, S.TOTAL_COST, S.TOTAL_NSP, S.TOTAL_SALES, S.TOTAL_DISCOUNTS "
                         "FROM (")
        + sums + QStringLiteral(") S INNER JOIN BRANCHES B ON B.ID = S.BRANCH_ID") + m_program.nameJoins;
    // The program's keys, then tie-breakers so both databases give one order.
    sql += QStringLiteral(" ORDER BY ") + m_program.orderKeys
        + (filter.descending ? QStringLiteral(", S.DATE DESC") : QStringLiteral(", S.DATE"))
        + QStringLiteral(", S.VAT_RATE NULLS FIRST, ");
    if (grouped)
        sql += QStringLiteral("S.GROUP_ID NULLS FIRST, ");
    sql += QStringLiteral("S.BRANCH_ID");
    return sql;
}

// Repeats the conditions of Sql, so that each placeholder in the text gets its value. The
// optionals are tested for presence, so an ID of 0 still filters. A condition changed in one
// method must change in the other.
DbParams SalesAnalysis::Params(const SalesAnalysisFilter &filter) const
{
    DbParams params{{QStringLiteral("START_DATE"), filter.start}, {QStringLiteral("END_DATE"), filter.end}};
    if (filter.branchId)
        params.append({QStringLiteral("BRANCH_ID"), *filter.branchId});
    if (filter.groupId && !m_program.groupKey.isEmpty())
        params.append({QStringLiteral("GROUP_ID"), *filter.groupId});
    params.append(filter.criteria.values);
    return params;
}

void SalesAnalysis::InitReportGrid()
{
    m_grid.clearCells();
    m_grid.setColCount(Columns);
    // The header and one empty row, where Run starts writing.
    m_grid.setRowCount(2);
    for (int column = 0; column < Columns; ++column)
        m_grid.setColumnWidth(column, 83);
    WriteHeaderRow(0);
}

void SalesAnalysis::WriteHeaderRow(int row)
{
    ensureRow(row);
    if (!m_program.groupColumn) {
        for (int column = 0; column < Columns; ++column)
            m_grid.setCell(column, row, HeadersA[column]);
        return;
    }
    m_grid.setCell(0, row, QStringLiteral("BRANCH:"));
    m_grid.setCell(1, row, m_program.groupHeader);
    for (int index = 0; index < FiguresB.size(); ++index)
        m_grid.setCell(2 + index, row, FiguresB[index]);
}

void SalesAnalysis::ensureRow(int row)
{
    if (m_grid.rowCount() <= row)
        m_grid.setRowCount(row + 1);
}

void SalesAnalysis::writeFigures(int row, const AnalysisFigures &figures, double margin, const QString &units)
{
    // Column 2 in layout A and 3 in layout B, after the label column and the date or row count.
    const int first = LabelColumn() + 2;  // SALES
    m_grid.setCell(first, row, Formats::fixed2(figures.sales));
    m_grid.setCell(first + 1, row, Formats::fixed2(figures.discounts));
    m_grid.setCell(first + 2, row, Formats::fixed2(figures.nsp));
    m_grid.setCell(first + 3, row, Formats::fixed2(figures.net));
    m_grid.setCell(first + 4, row, Formats::fixed2(figures.vat));
    m_grid.setCell(first + 5, row, Formats::fixed2(figures.cost));
    m_grid.setCell(first + 6, row, Formats::fixed2(figures.profit));
    m_grid.setCell(first + 7, row, Formats::fixed2(margin));
    m_grid.setCell(first + 8, row, units);
}

// The number of data rows goes into the date column. In layout B column 0 stays unwritten. The
// margin needs no rate, since NET has already been summed.
void SalesAnalysis::writeSubtotal(int row, int count, const AnalysisFigures &group)
{
    ensureRow(row);
    m_grid.setCell(LabelColumn(), row, QStringLiteral("TOTALS:"));
    m_grid.setCell(LabelColumn() + 1, row, PlainNumberText(count));
    writeFigures(row, group, PercentOf(group.net - group.cost, group.net), PlainNumberText(group.units));
}

bool SalesAnalysis::Run(const SalesAnalysisFilter &filter)
{
    // An error thrown by the runner leaves here before the grid or the totals are touched.
    m_runQuery(Sql(filter), Params(filter), m_query);
    if (m_query.isEmpty())
        return false;
    InitReportGrid();
    m_totals = AnalysisTotals();

    int row = 1;
    // Label and rate start with the first row's values, so that row never closes an empty group.
    QString previousLabel = m_program.label(m_query);
    double groupRate = m_query.number(QStringLiteral("VAT_RATE"));
    AnalysisFigures group;
    int count = 0;
    for (; !m_query.eof(); m_query.next()) {
        const QString label = m_program.label(m_query);
        const double rate = m_query.number(QStringLiteral("VAT_RATE"));
        // Rates are compared exactly, so 19.999 and 20 form two groups. Only neighbouring rows are
        // compared, so the same label and rate can come back later as a new group.
        if (label != previousLabel || rate != groupRate) {
            writeSubtotal(row, count, group);
            // With a subtotal in row 2 and one empty row, the header goes to row 4 and the next
            // data to row 5; with two empty rows, to rows 5 and 6.
            row += 1 + m_program.emptyRowsAfterSubtotal;
            WriteHeaderRow(row);
            ++row;
            m_totals.grand += group;
            groupRate = rate;
            group = AnalysisFigures();
            count = 0;
        }

        AnalysisFigures figures;
        figures.sales = m_query.money(QStringLiteral("TOTAL_SALES")).toDouble();
        figures.discounts = m_query.money(QStringLiteral("TOTAL_DISCOUNTS")).toDouble();
        figures.nsp = m_query.money(QStringLiteral("TOTAL_NSP")).toDouble();
        figures.cost = m_query.money(QStringLiteral("TOTAL_COST")).toDouble();
        // One calculation on the summed sales is enough, because the query groups by rate and the
        // row therefore has a single one.
        figures.vat = AnalysisFigures::VatOf(rate, figures.sales);
        figures.net = figures.sales - figures.vat;
        figures.profit = figures.sales - figures.vat - figures.cost;
        // Kept as an integer for the row's own text; the double serves the sums.
        const qint64 units = m_query.integer(QStringLiteral("TOTAL_QTY"));
        figures.units = double(units);

        ensureRow(row);
        m_grid.setCell(0, row, m_query.text(QStringLiteral("BRANCH_NAME")));
        if (m_program.groupColumn)
            m_grid.setCell(1, row, label);
        m_grid.setCell(LabelColumn() + 1, row, QLocale().toString(m_query.date(QStringLiteral("DATE")), QLocale::ShortFormat));
        writeFigures(row, figures, AnalysisFigures::MarginPercent(rate, figures.sales, figures.cost), QString::number(units));
        group += figures;
        ++count;
        previousLabel = label;
        ++row;
    }
    // No later row closes the last group, so it is closed here. It holds at least one row, because
    // an empty result has returned before the loop.
    writeSubtotal(row, count, group);
    // Each row's VAT reaches the grand total once, through its group.
    m_totals.grand += group;
    return true;
}
