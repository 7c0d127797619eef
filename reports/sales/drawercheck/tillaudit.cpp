/*
 * Reads the sale lines of a period into the grid, closing each transaction with a row of its
 * tenders and the whole with an overall totals row. Run takes the lines in the order LinesSql
 * gives, and addTenderRow queries the tenders when the transaction number changes and once more at
 * the end. Two sets of totals build up on the way: m_totals for the caller, and m_columnSums with
 * m_quantityShown for the last grid row. SetupAuditGrid must come before Run, which sets neither
 * captions nor column count.
 */
#include "reports/sales/drawercheck/tillaudit.h"

#include "platform/db/dbquery.h"
#include "reports/shell/tendersplit.h"

#include <QLocale>

namespace {

// Read by position, so the order must be that of the TillAudit column numbers, with one entry for
// each of Columns.
const QList<QPair<QString, int>> Headers = {
    {"Till", 18},   {"Date", 70},     {"Time", 55},        {"Staff", 28},   {"Trans", 90},   {"PLU", 75},
    {"", 28},       {"", 0},          {"", 0},             {"Qty", 28},     {"Retail", 60},  {"Sold", 60},
    {"Discount", 60}, {"Total Price", 60}, {"Cash", 60},   {"Cheque", 60},  {"Card", 60},    {"C/Note", 60},
    {"G/Vouc", 60}, {"Account", 60},  {"Layover", 60},     {"Change", 60},  {"Total", 60},   {"", 0}};

const QList<QPair<TenderKind, int>> TenderColumns = {
    {TenderKind::Cash, TillAudit::Cash},         {TenderKind::Cheque, TillAudit::Cheque},
    {TenderKind::Card, TillAudit::Card},         {TenderKind::CreditNote, TillAudit::CreditNote},
    {TenderKind::GiftVoucher, TillAudit::GiftVoucher}, {TenderKind::Account, TillAudit::Account},
    {TenderKind::Layover, TillAudit::Layover}};

} // namespace

TillAudit::TillAudit(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &lineQuery, DbQuery &tenderQuery)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_lines(lineQuery), m_tenders(tenderQuery)
{
}

// NULL placement is spelled out because PostgreSQL and SQLite differ in their defaults. Descending
// turns round date, time and transaction number only; branches, tills and the items in a
// transaction keep ascending order.
QString TillAudit::LinesSql(const TillAuditFilter &filter)
{
    QString sql = QStringLiteral("SELECT BRANCH_ID, POS_ID, DATE, TIME, TRANSACTION_NO, CASHIER, PLU, QUANTITY, DESCRIPTION, "
                                 "RETAIL_PRICE, EACH_SOLD_PRICE, DISCOUNT, TOTAL_PRICE FROM TRANSACTIONS "
                                 "WHERE DATE >= :START_DATE AND DATE <= :END_DATE");
    if (filter.branchId)
        sql += QStringLiteral(" AND BRANCH_ID = :BRANCH_ID");
    if (filter.till)
        sql += QStringLiteral(" AND POS_ID = :POS_ID");
    // Transaction number and item number break ties, so a transaction's lines stay one run
    // even when two transactions of a till share a second.
    sql += filter.descending
        ? QStringLiteral(" ORDER BY BRANCH_ID NULLS FIRST, POS_ID NULLS FIRST, DATE DESC, TIME DESC NULLS LAST, "
                         "TRANSACTION_NO DESC, ITEM_NO")
        : QStringLiteral(" ORDER BY BRANCH_ID NULLS FIRST, POS_ID NULLS FIRST, DATE, TIME NULLS FIRST, "
                         "TRANSACTION_NO, ITEM_NO");
    return sql;
}

// Must test the same two options as LinesSql, so that each placeholder in the text has a value and
// no value lacks a placeholder.
DbParams TillAudit::LinesParams(const TillAuditFilter &filter)
{
    DbParams params{{QStringLiteral("START_DATE"), filter.start}, {QStringLiteral("END_DATE"), filter.end}};
    if (filter.branchId)
        params.append({QStringLiteral("BRANCH_ID"), *filter.branchId});
    if (filter.till)
        params.append({QStringLiteral("POS_ID"), *filter.till});
    return params;
}

void TillAudit::SetupAuditGrid()
{
    m_grid.clearCells();
    m_grid.setColCount(Columns);
    m_grid.setRowCount(1);
    for (int column = 0; column < Columns; ++column) {
        m_grid.setCell(column, 0, Headers[column].first);
        m_grid.setColumnWidth(column, Headers[column].second);
    }
}

void TillAudit::setMoney(int column, int row, const Money &amount)
{
    const QString text = amount.toText();
    m_grid.setCell(column, row, text);
    // Adds the amount as shown, not as read, so the overall row equals the sum of the figures
    // above it even if toText rounds.
    m_columnSums[column] += Money::fromText(text);
}

bool TillAudit::Run(const TillAuditFilter &filter)
{
    m_totals = TillAuditTotals();
    m_quantityShown = 0;
    m_columnSums.clear();
    m_runQuery(LinesSql(filter), LinesParams(filter), m_lines);
    if (m_lines.isEmpty())
        return false;

    m_grid.setRowCount(2);
    int row = 1;
    QString previous;
    for (; !m_lines.eof(); m_lines.next()) {
        const QString transaction = m_lines.text(QStringLiteral("TRANSACTION_NO"));
        if (Progress)
            Progress(transaction);
        // The first line has no transaction before it to close. Later the current row is already
        // free for the tenders, so the one appended here is for the next sale line.
        if (row > 1 && transaction != previous) {
            m_grid.appendEmptyRow();
            addTenderRow(previous, row);
            ++row;
        }
        const qint64 quantity = m_lines.integer(QStringLiteral("QUANTITY"));
        const Money discount = m_lines.money(QStringLiteral("DISCOUNT"));
        const Money total = m_lines.money(QStringLiteral("TOTAL_PRICE"));
        m_grid.setCell(Till, row, m_lines.text(QStringLiteral("POS_ID")));
        m_grid.setCell(Date, row, QLocale().toString(m_lines.date(QStringLiteral("DATE")), QLocale::ShortFormat));
        m_grid.setCell(Time, row, m_lines.time(QStringLiteral("TIME")).toString(QStringLiteral("HH:mm:ss")));
        m_grid.setCell(Staff, row, m_lines.text(QStringLiteral("CASHIER")));
        m_grid.setCell(Trans, row, transaction);
        m_grid.setCell(Plu, row, m_lines.text(QStringLiteral("PLU")));
        m_grid.setCell(Qty, row, QString::number(quantity));
        m_quantityShown += quantity;
        setMoney(Retail, row, m_lines.money(QStringLiteral("RETAIL_PRICE")));
        setMoney(Sold, row, m_lines.money(QStringLiteral("EACH_SOLD_PRICE")));
        setMoney(Discount, row, discount);
        setMoney(TotalPrice, row, total);
        m_grid.setCell(Branch, row, m_lines.text(QStringLiteral("BRANCH_ID")));
        ++m_totals.lines;
        m_totals.items += quantity;
        m_totals.discount += discount;
        m_totals.sold += total;
        // Keeps one free row ahead of the data, for either the next line or a tender row.
        m_grid.appendEmptyRow();
        ++row;
        previous = transaction;
    }
    // The loop writes tenders only on a change of number, so the last transaction still needs its
    // row.
    addTenderRow(previous, row);
    // For one transaction of two lines row is 3 here: lines in 1 and 2, tenders in 3, an empty row
    // 4 and totals in 5, six rows with the captions.
    m_grid.setRowCount(row + 3);
    addOverallTotals(row + 2);
    return true;
}

void TillAudit::addTenderRow(const QString &transaction, int row)
{
    m_runQuery(QStringLiteral("SELECT ID, NAME, AMOUNT, TYPE FROM TENDERS WHERE \"transaction\" = :TRANSACTION ORDER BY ID"),
               {{QStringLiteral("TRANSACTION"), transaction}}, m_tenders);
    TenderSplit split;
    for (; !m_tenders.eof(); m_tenders.next())
        split.add(m_tenders.text(QStringLiteral("TYPE")), m_tenders.money(QStringLiteral("AMOUNT")));
    // Kinds the transaction did not use are left unwritten; change and total are written even when
    // it has no tenders.
    for (const auto &[kind, column] : TenderColumns) {
        if (split.has(kind))
            setMoney(column, row, split.amount(kind));
    }
    setMoney(Change, row, split.change());
    setMoney(Total, row, split.total());
}

void TillAudit::addOverallTotals(int row)
{
    m_grid.setCell(Trans, row, QStringLiteral("Overall totals"));
    m_grid.setCell(Qty, row, QString::number(m_quantityShown));
    // A column that no amount reached falls back to a default Money, so a tender kind unused in
    // the whole period still gets a figure.
    for (int column = Retail; column <= Total; ++column)
        m_grid.setCell(column, row, m_columnSums.value(column).toText());
}
