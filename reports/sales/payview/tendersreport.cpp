#include "reports/sales/payview/tendersreport.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"
#include "reports/shell/tendersplit.h"

#include <QLocale>

namespace {

const QString Separator = QStringLiteral(" : ");

// The tender section's column of a kind; -1 for a type outside the table (breakdown only).
int columnOf(TenderKind kind)
{
    switch (kind) {
    case TenderKind::Cash:
        return 0;
    case TenderKind::Cheque:
        return 1;
    case TenderKind::Card:
        return 2;
    case TenderKind::CreditNote:
        return 3;
    case TenderKind::GiftVoucher:
        return 4;
    case TenderKind::Layover:
        return 5;
    case TenderKind::Account:
        return 6;
    case TenderKind::Other:
        break;
    }
    return -1;
}

QString conditions(const TendersFilter &filter)
{
    QString sql = QStringLiteral(" WHERE DATE >= :START AND DATE <= :END");
    if (filter.till)
        sql += QStringLiteral(" AND POS_ID = :TILL");
    if (filter.branch)
        sql += QStringLiteral(" AND BRANCH_ID = :BRANCH");
    return sql;
}

} // namespace

TendersReport::TendersReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &list, DbQuery &tenders, DbQuery &lines)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_list(list), m_tenders(tenders), m_lines(lines)
{
}

bool TendersReport::IsHeaderRow(const QString &firstCell)
{
    return firstCell == QLatin1String("DATE:") || firstCell == QLatin1String("PLU:") || firstCell == QLatin1String("CASH:")
        || firstCell == QLatin1String("Breakdown:");
}

QString TendersReport::ListSql(const TendersFilter &filter) const
{
    // One row per transaction number: its first line of the selection (lowest ITEM_NO).
    const QString direction = filter.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST");
    return QStringLiteral(
               "SELECT T.TRANSACTION_NO, T.DATE, T.TIME, T.POS_ID, T.BRANCH_ID FROM TRANSACTIONS T "
               "JOIN (SELECT TRANSACTION_NO, MIN(ITEM_NO) AS FIRST_ITEM FROM TRANSACTIONS")
        + conditions(filter)
        + QStringLiteral(" GROUP BY TRANSACTION_NO) F ON F.TRANSACTION_NO = T.TRANSACTION_NO AND F.FIRST_ITEM = T.ITEM_NO "
                         "ORDER BY T.BRANCH_ID NULLS FIRST, T.DATE")
        + direction + QStringLiteral(", T.TIME") + direction + QStringLiteral(", T.TRANSACTION_NO")
        + (filter.descending ? QStringLiteral(" DESC") : QString());
}

QString TendersReport::BreakdownSql(const TendersFilter &filter) const
{
    // A card name stored empty or NULL is one group, the first of its type.
    return QStringLiteral("SELECT TYPE, COALESCE(NAME, '') AS CARD_NAME, SUM(AMOUNT) AS AMOUNT FROM TENDERS")
        + conditions(filter)
        + QStringLiteral(" GROUP BY TYPE, COALESCE(NAME, '') ORDER BY TYPE NULLS FIRST, COALESCE(NAME, '')");
}

DbParams TendersReport::Params(const TendersFilter &filter) const
{
    DbParams params = {{QStringLiteral("START"), filter.start}, {QStringLiteral("END"), filter.end}};
    if (filter.till)
        params.append({QStringLiteral("TILL"), *filter.till});
    if (filter.branch)
        params.append({QStringLiteral("BRANCH"), *filter.branch});
    return params;
}

void TendersReport::InitReportGrid()
{
    m_grid.setColCount(Columns);
    m_grid.setRowCount(1);
    m_grid.clearCells();
    for (int column = 0; column < Columns; ++column)
        m_grid.setColumnWidth(column, 125);
}

bool TendersReport::Run(const TendersFilter &filter, const std::function<void(const QString &)> &progress)
{
    m_runQuery(ListSql(filter), Params(filter), m_list);
    if (m_list.isEmpty())
        return false;
    InitReportGrid();
    m_totals = {};
    ReportGridCursor cursor(m_grid);
    for (; !m_list.eof(); m_list.next()) {
        const QString number = m_list.text(QStringLiteral("TRANSACTION_NO"));
        if (progress)
            progress(QStringLiteral("Please wait processing... Trans No: ") + number);
        addTransaction(cursor);
        addTenders(cursor, number);
    }
    AddTenderHeaderRow(cursor.row());
    cursor.moveDown();
    QStringList sums;
    for (const Money &sum : m_totals.tenders)
        sums << Formats::fixed2(sum);
    cursor.write(sums);
    cursor.moveDown();
    AddTenderBreakdown(cursor, filter);
    return true;
}

void TendersReport::addTransaction(ReportGridCursor &cursor)
{
    m_runQuery(QStringLiteral("SELECT T.PLU, T.DESCRIPTION, T.QUANTITY, T.TOTAL_PRICE, T.DISCOUNT, B.NAME AS BRANCH_NAME "
                              "FROM TRANSACTIONS T JOIN BRANCHES B ON B.ID = T.BRANCH_ID "
                              "WHERE T.TRANSACTION_NO = :NO ORDER BY T.ITEM_NO"),
               {{QStringLiteral("NO"), m_list.text(QStringLiteral("TRANSACTION_NO"))}}, m_lines);
    cursor.write({QStringLiteral("DATE:"), QStringLiteral("TIME:"), QStringLiteral("BRANCH:"), QStringLiteral("TILL:"),
                  QStringLiteral("TRANSACTION:"), QStringLiteral("TOTAL QUANTITY:"), QStringLiteral("TOTAL AMOUNT:"),
                  QStringLiteral("TOTAL DISCOUNT:")});
    cursor.moveDown();
    const int transactionRow = cursor.row();
    cursor.write({QLocale().toString(m_list.date(QStringLiteral("DATE")), QLocale::ShortFormat),
                  m_list.time(QStringLiteral("TIME")).toString(QStringLiteral("HH:mm:ss")),
                  m_lines.isEmpty() ? QString() : m_lines.text(QStringLiteral("BRANCH_NAME")),
                  QString::number(m_list.integer(QStringLiteral("POS_ID"))), m_list.text(QStringLiteral("TRANSACTION_NO")),
                  QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.00")});
    cursor.moveDown();
    ++m_totals.transactions;
    const QString blank = QStringLiteral(" ");
    cursor.write({QStringLiteral("PLU:"), blank, QStringLiteral("DESCRIPTION:"), blank, blank, QStringLiteral("QUANTITY:"),
                  QStringLiteral("PRICE:"), QStringLiteral("DISCOUNT:")});
    qint64 quantity = 0;
    Money amount;
    Money discount;
    for (; !m_lines.eof(); m_lines.next()) {
        cursor.moveDown();
        const qint64 lineQuantity = m_lines.integer(QStringLiteral("QUANTITY"));
        const Money lineAmount = m_lines.money(QStringLiteral("TOTAL_PRICE"));
        const Money lineDiscount = m_lines.money(QStringLiteral("DISCOUNT"));
        cursor.write({m_lines.text(QStringLiteral("PLU")), QString(), m_lines.text(QStringLiteral("DESCRIPTION")), QString(),
                      QString(), QString::number(lineQuantity), Formats::fixed2(lineAmount), Formats::fixed2(lineDiscount)});
        quantity += lineQuantity;
        amount += lineAmount;
        discount += lineDiscount;
    }
    cursor.moveDown();
    m_grid.setCell(5, transactionRow, QString::number(quantity));
    m_grid.setCell(6, transactionRow, Formats::fixed2(amount));
    m_grid.setCell(7, transactionRow, Formats::fixed2(discount));
    m_totals.items += quantity;
    m_totals.sold += amount;
    m_totals.discount += discount;
}

void TendersReport::addTenders(ReportGridCursor &cursor, const QString &number)
{
    const int headerRow = cursor.row();
    AddTenderHeaderRow(headerRow);
    m_runQuery(QStringLiteral("SELECT NAME, AMOUNT, TYPE FROM TENDERS WHERE \"transaction\" = :NO ORDER BY ID"),
               {{QStringLiteral("NO"), number}}, m_tenders);
    const int further = std::max(0, m_tenders.recordCount() - 1);
    // The section's rows and the empty row after them.
    cursor.moveDown(std::max(1, further) + 1);
    if (m_tenders.isEmpty()) {
        m_grid.setCell(ChangeColumn, headerRow + 1, QStringLiteral("0.00") + Separator);
    } else {
        const Money change = m_tenders.money(QStringLiteral("AMOUNT"));
        m_grid.setCell(ChangeColumn, headerRow + 1, Formats::fixed2(change) + Separator + m_tenders.text(QStringLiteral("TYPE")));
        m_totals.tenders[ChangeColumn] += change;
        m_tenders.next();
    }
    std::array<int, ChangeColumn> nextRow;
    nextRow.fill(headerRow + 1);
    for (; !m_tenders.eof(); m_tenders.next()) {
        const int column = columnOf(tenderKindOf(m_tenders.text(QStringLiteral("TYPE"))));
        if (column < 0)
            continue;
        const Money amount = m_tenders.money(QStringLiteral("AMOUNT"));
        QString text = Formats::fixed2(amount);
        if (column == 2)
            text += Separator + m_tenders.text(QStringLiteral("NAME"));
        m_grid.setCell(column, nextRow[column]++, text);
        m_totals.tenders[column] += amount;
    }
    cursor.moveDown();
}

void TendersReport::AddTenderHeaderRow(int row)
{
    const QStringList captions = {"CASH:", "CHEQUES:", "CREDIT CARDS:", "CREDIT NOTES:", "GIFT VOUCHERS:",
                                  "LAYOVERS:", "ACCOUNTS:", "CHANGE:"};
    for (int column = 0; column < Columns; ++column)
        m_grid.setCell(column, row, captions[column]);
}

void TendersReport::AddTenderBreakdown(ReportGridCursor &cursor, const TendersFilter &filter)
{
    cursor.moveDown();
    cursor.write({QStringLiteral("Breakdown:"), QStringLiteral("Card name:"), QStringLiteral("Amount:")});
    m_runQuery(BreakdownSql(filter), Params(filter), m_tenders);
    for (; !m_tenders.eof(); m_tenders.next()) {
        cursor.moveDown();
        cursor.write({m_tenders.text(QStringLiteral("TYPE")), m_tenders.text(QStringLiteral("CARD_NAME")),
                      Formats::fixed2(m_tenders.money(QStringLiteral("AMOUNT")))});
    }
}
