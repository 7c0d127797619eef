/*
 * Fills the grid with aged stock, one block per picked supplier and a grand total below them. Run
 * clears the grid, has appendSupplier query and write each supplier, and adds up the sums it
 * returns. One cursor passes through all the blocks, so each starts where the one before left it.
 * The query object is shared too: a block reads its rows to the end before the next supplier's
 * query takes it over.
 */
#include "reports/stock/staleseek/ageditems.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <QLocale>

#include <cmath>

namespace Staleseek {

namespace {

// An invalid date gives an empty cell, as for a product with no last delivery; a valid one takes
// the default locale's short format.
QString shortDate(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

} // namespace

AgedSums &AgedSums::operator+=(const AgedSums &other)
{
    cost += other.cost;
    retail += other.retail;
    stock += other.stock;
    return *this;
}

// Grid and query are kept as references and must outlive the report; the runner is moved into a
// member.
AgedItemsReport::AgedItemsReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void AgedItemsReport::ResetGrid()
{
    m_grid.setColCount(ColumnCount);
    m_grid.setRowCount(2);
    m_grid.clearCells();
    // The captions follow the order of the Column enum, so a column added or moved there has to
    // change here and in the rows written below.
    m_grid.setCells(0, {QStringLiteral("PLU"), QStringLiteral("Supplier"), QStringLiteral("SKU"),
                        QStringLiteral("Serial No"), QStringLiteral("Category"), QStringLiteral("Department"), QString(),
                        QStringLiteral("Total Cost"), QStringLiteral("Total Retail"), QStringLiteral("Stock"),
                        QStringLiteral("Age(mths)"), QStringLiteral("Created"), QStringLiteral("Last Del")});
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, column == Stock ? 40 : column == Age ? 54 : 83);
}

// Dividing by 86400000.0 keeps the time of day as a fraction of a day. From 1 January to 31
// January at 11:00 is 30.458 days, 1.0007 average months, so 1; at 10:00 it is 30.417 days and
// still 0. A creation date after now counts by its distance, through abs.
int AgedItemsReport::AgeInMonths(const QDate &created, const QDateTime &now)
{
    const double days = created.daysTo(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    return int(std::trunc(std::abs(days) / 30.4375));
}

AgedSums AgedItemsReport::Run(const AgedItemsSelection &selection, const QDateTime &now,
                              const std::function<void(const PickedSupplier &)> &progress)
{
    ResetGrid();
    // ResetGrid leaves an empty row under the header; it is dropped so that the cursor starts from
    // the header alone.
    m_grid.setRowCount(1);
    ReportGridCursor cursor(m_grid);
    cursor.moveDown();  // the first line below the header row
    AgedSums all;
    for (const PickedSupplier &supplier : selection.suppliers) {
        if (progress)
            progress(supplier);
        all += appendSupplier(selection, supplier, now, cursor);
    }
    m_grid.appendEmptyRow();
    m_grid.appendEmptyRow();
    // The grand total takes the second of the two rows just added, so an empty one stays above it.
    const int last = m_grid.rowCount() - 1;
    m_grid.setCells(last, {QStringLiteral("ALL SUPPLIERS"), QString(), QString(), QString(), QString(), QString(),
                           QString(), Formats::fixed2(all.cost), Formats::fixed2(all.retail), QString::number(all.stock)});
    return all;
}

void AgedItemsReport::writeSums(ReportGridCursor &cursor, const QString &caption, const QString &name,
                                const AgedSums &sums)
{
    cursor.write({caption, name, QString(), QString(), QString(), QString(), QString(), Formats::fixed2(sums.cost),
                  Formats::fixed2(sums.retail), QString::number(sums.stock)});
}

AgedSums AgedItemsReport::appendSupplier(const AgedItemsSelection &selection, const PickedSupplier &supplier,
                                         const QDateTime &now, ReportGridCursor &cursor)
{
    cursor.write({QStringLiteral("SUPPLIER:"), supplier.name});
    cursor.moveDown();
    // The join gives one row per branch stock row, so a PLU in stock at two branches shows twice.
    // BETWEEN takes in both end dates. PLU and branch break ties, which keeps the order the same
    // from run to run.
    m_runQuery(QStringLiteral("SELECT PRODUCTS.PLU, PRODUCTS.SUPPLIER_NAME, PRODUCTS.SKU, PRODUCTS.SERIAL_NO, "
                              "PRODUCTS.CATEGORY_NAME, PRODUCTS.DEPARTMENT_NAME, PRODUCTS.RETAIL_PRICE, "
                              "PRODUCTS.CURRENT_COST_PRICE, PRODUCTS.DATE_CREATED, PRODUCTS.DATE_LASTDEL, "
                              "BRANCHSTOCK.STOCK_QUANTITY AS STOCK_QTY "
                              "FROM PRODUCTS INNER JOIN BRANCHSTOCK ON BRANCHSTOCK.PLU = PRODUCTS.PLU "
                              "WHERE PRODUCTS.DATE_CREATED BETWEEN :START AND :END AND PRODUCTS.SUPPLIER_ID = :SUPPLIER "
                              "AND BRANCHSTOCK.STOCK_QUANTITY > 0 "
                              "ORDER BY PRODUCTS.DATE_CREATED, BRANCHSTOCK.STOCK_QUANTITY DESC, PRODUCTS.PLU, "
                              "BRANCHSTOCK.BRANCH_ID"),
               {{QStringLiteral(":START"), selection.createdFrom},
                {QStringLiteral(":END"), selection.createdTo},
                {QStringLiteral(":SUPPLIER"), supplier.id}},
               m_query);
    AgedSums sums;
    for (; !m_query.eof(); m_query.next()) {
        const qint64 stock = m_query.integer(QStringLiteral("STOCK_QTY"));
        // The sums add the values as shown, to the cent.
        const Money cost = (m_query.money(QStringLiteral("CURRENT_COST_PRICE")) * stock).roundedToCents();
        const Money retail = (m_query.money(QStringLiteral("RETAIL_PRICE")) * stock).roundedToCents();
        const QDate created = m_query.date(QStringLiteral("DATE_CREATED"));
        cursor.write({m_query.text(QStringLiteral("PLU")), m_query.text(QStringLiteral("SUPPLIER_NAME")),
                      m_query.text(QStringLiteral("SKU")), m_query.text(QStringLiteral("SERIAL_NO")),
                      m_query.text(QStringLiteral("CATEGORY_NAME")), m_query.text(QStringLiteral("DEPARTMENT_NAME")),
                      QString(), Formats::fixed2(cost), Formats::fixed2(retail), QString::number(stock),
                      QString::number(AgeInMonths(created, now)), shortDate(created),
                      shortDate(m_query.date(QStringLiteral("DATE_LASTDEL")))});
        sums += AgedSums{cost, retail, stock};
        cursor.moveDown();
    }
    // A supplier with no matching rows still gets its totals line.
    writeSums(cursor, QStringLiteral("TOTALS:"), supplier.name, sums);
    // Two steps leave one empty row between the totals and the next block.
    cursor.moveDown(2);
    return sums;
}

} // namespace Staleseek
