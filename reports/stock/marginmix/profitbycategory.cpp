#include "reports/stock/marginmix/profitbycategory.h"

#include "core/formats.h"
#include "core/nameid.h"
#include "office/products/pricemath.h"
#include "platform/db/dbquery.h"
#include "reports/shell/groupby.h"
#include "reports/shell/reportformats.h"

#include <QHash>
#include <QLocale>

namespace Marginmix {

namespace {

QStringList figureCells(const QString &label, const QString &date, const ProfitTotals &figures, const QString &margin)
{
    return {label,
            date,
            Formats::fixed2(figures.vatPaid),
            Formats::fixed2(figures.sold),
            Formats::fixed2(figures.cost),
            Formats::fixed2(figures.discount),
            Formats::fixed2(figures.profit),
            margin};
}

QStringList totalsCells(const QString &caption, const ProfitTotals &totals)
{
    return figureCells(caption, QString(), totals, Formats::fixed2(totals.margin()));
}

} // namespace

double ProfitTotals::margin() const
{
    const Money net = sold - vatPaid;
    return PercentOf((net - cost).toDouble(), net.toDouble());
}

ProfitTotals &ProfitTotals::operator+=(const ProfitTotals &other)
{
    vatPaid += other.vatPaid;
    sold += other.sold;
    cost += other.cost;
    discount += other.discount;
    profit += other.profit;
    return *this;
}

ProfitByCategory::ProfitByCategory(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

BoldRowCaptions ProfitByCategory::BoldRows()
{
    return {VatRate, {QStringLiteral("VAT RATE:"), QStringLiteral("TOTALS:"), QStringLiteral("OVERALL TOTALS:")}};
}

// By ID, so two categories of one name stay two entries and a renamed category stays one.
QStringList ProfitByCategory::LoadCategoryList()
{
    m_runQuery(QStringLiteral("SELECT CATEGORY_ID, MIN(CATEGORY_NAME) AS CATEGORY_NAME FROM PRODUCTS "
                              "WHERE CATEGORY_ID IS NOT NULL GROUP BY CATEGORY_ID "
                              "ORDER BY MIN(CATEGORY_NAME) NULLS FIRST, CATEGORY_ID"),
               {}, m_query);
    QStringList entries;
    for (; !m_query.eof(); m_query.next())
        entries << NameIdItem::format(m_query.text(QStringLiteral("CATEGORY_NAME")), m_query.text(QStringLiteral("CATEGORY_ID")));
    m_query.close();
    return entries;
}

void ProfitByCategory::InitReportGrid()
{
    m_grid.restart(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, 90);
    // Room for "OVERALL TOTALS:" in bold and a category's name.
    m_grid.setColumnWidth(VatRate, 130);
    m_grid.setColumnWidth(Category, 160);
}

// One grouped query per run of ticked categories: a row per category, VAT rate and day; each
// category's rows are then written in list order. The range's sale lines lead the join (CROSS
// JOIN keeps that order on the embedded database).
ProfitTotals ProfitByCategory::Run(const QStringList &tickedEntries, const QDate &start, const QDate &end)
{
    InitReportGrid();
    // Each row names its category as the list does (a renamed category keeps one name), read
    // again by its ID: the list's text shows the name changed.
    QList<qint64> categories;
    QHash<qint64, QString> names;
    for (const QString &entry : tickedEntries) {
        bool number = false;
        const NameIdItem item = NameIdItem::parse(entry);
        const qint64 id = item.value.toLongLong(&number);
        if (number && !categories.contains(id)) {
            categories << id;
            m_runQuery(QStringLiteral("SELECT MIN(CATEGORY_NAME) AS CATEGORY_NAME FROM PRODUCTS WHERE CATEGORY_ID = :ID"),
                       {{QStringLiteral(":ID"), id}}, m_query);
            names.insert(id, m_query.eof() ? item.name : m_query.text(QStringLiteral("CATEGORY_NAME")));
            m_query.close();
        }
    }

    ReportGridCursor cursor(m_grid);
    ProfitTotals overall;
    for (qsizetype from = 0; from < categories.size(); from += CategoriesPerQuery) {
        const QList<qint64> run = categories.mid(from, CategoriesPerQuery);
        DbParams params{{QStringLiteral(":START"), start}, {QStringLiteral(":END"), end}};
        QStringList placeholders;
        for (int index = 0; index < run.size(); ++index) {
            placeholders << QStringLiteral(":C%1").arg(index);
            params.append({placeholders.last(), run[index]});
        }
        m_runQuery(QStringLiteral("SELECT PRODUCTS.CATEGORY_ID AS CATEGORY_ID, TRANSACTIONS.VAT_RATE AS VAT_RATE, TRANSACTIONS.DATE AS DATE, "
                                  "SUM(TRANSACTIONS.TOTAL_PRICE) AS TOTAL_SOLD, SUM(TRANSACTIONS.COST_PRICE) AS TOTAL_COST, "
                                  "SUM(TRANSACTIONS.DISCOUNT) AS TOTAL_DISCOUNT "
                                  "FROM TRANSACTIONS CROSS JOIN PRODUCTS "
                                  "WHERE PRODUCTS.PLU = TRANSACTIONS.PLU AND TRANSACTIONS.DATE BETWEEN :START AND :END "
                                  "AND PRODUCTS.CATEGORY_ID IN (")
                       + placeholders.join(QStringLiteral(", "))
                       + QStringLiteral(") GROUP BY PRODUCTS.CATEGORY_ID, TRANSACTIONS.VAT_RATE, TRANSACTIONS.DATE "
                                        "ORDER BY PRODUCTS.CATEGORY_ID, TRANSACTIONS.VAT_RATE NULLS FIRST, "
                                        "TRANSACTIONS.DATE NULLS FIRST"),
                   params, m_query);
        using Line = GroupLine<ProfitTotals>;
        QHash<qint64, QList<Line>> linesByCategory;
        for (; !m_query.eof(); m_query.next()) {
            const Money rate = Money::fromDouble(m_query.number(QStringLiteral("VAT_RATE")));
            Line line;
            line.figures.sold = m_query.money(QStringLiteral("TOTAL_SOLD"));
            line.figures.cost = m_query.money(QStringLiteral("TOTAL_COST"));
            line.figures.discount = m_query.money(QStringLiteral("TOTAL_DISCOUNT"));
            const PriceMath::SalesFigures figures = PriceMath::salesFigures(line.figures.cost, line.figures.sold, rate);
            line.figures.vatPaid = figures.vat;
            line.figures.profit = figures.profit;
            line.cells = figureCells(Formats::fixed2(rate),
                                     QLocale().toString(m_query.date(QStringLiteral("DATE")), QLocale::ShortFormat),
                                     line.figures, figures.margin.toText());
            const qint64 category = m_query.integer(QStringLiteral("CATEGORY_ID"));
            line.cells << names.value(category);
            // The sums take each figure as its cell shows it.
            line.figures.sold = line.figures.sold.roundedToCents();
            line.figures.cost = line.figures.cost.roundedToCents();
            line.figures.discount = line.figures.discount.roundedToCents();
            linesByCategory[category].append(std::move(line));
        }
        m_query.close();

        overall += WriteGroups<qint64, ProfitTotals>(
            cursor, run, linesByCategory,
            {QStringLiteral("VAT RATE:"), QStringLiteral("DATE:"), QStringLiteral("VAT PAID:"), QStringLiteral("SALES:"),
             QStringLiteral("COST:"), QStringLiteral("DISCOUNT:"), QStringLiteral("PROFIT:"), QStringLiteral("MARGIN:"),
             QStringLiteral("CATEGORY:")},
            [](const ProfitTotals &sums) { return totalsCells(QStringLiteral("TOTALS:"), sums); });
    }
    cursor.write(totalsCells(QStringLiteral("OVERALL TOTALS:"), overall));
    return overall;
}

} // namespace Marginmix
