#include "reports/sales/dayclose/ztakings.h"

#include "platform/db/dbquery.h"

namespace {

DbParams withParams(DbParams params, const DbParams &more)
{
    params.append(more);
    return params;
}

} // namespace

QString ZTakingsFilter::condition(const QString &alias)
{
    return QStringLiteral("%1DATE >= :START_DATE AND %1DATE <= :END_DATE AND %1BRANCH_ID = :BRANCH_ID AND %1POS_ID = :POS_ID")
        .arg(alias);
}

DbParams ZTakingsFilter::params() const
{
    return {{QStringLiteral("START_DATE"), start},
            {QStringLiteral("END_DATE"), end},
            {QStringLiteral("BRANCH_ID"), branchId},
            {QStringLiteral("POS_ID"), tillNo}};
}

ZTakingsReport::ZTakingsReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void ZTakingsReport::add(const QString &caption, const QString &amount)
{
    m_grid.appendRow({caption, amount});
}

void ZTakingsReport::addNameLine(const ZTakingsNameLine &line, const Money &amount)
{
    // The screen's one text, "NAME  COUNT" ("CATEGORY - DEPARTMENT  COUNT"); the print takes the parts.
    m_nameLines.insert(m_grid.rowCount() - 1, line);
    addAmount(line.names.join(QStringLiteral(" - ")) + QStringLiteral("  ") + QString::number(line.count), amount);
}

void ZTakingsReport::InitReportGrid()
{
    m_nameLines.clear();
    m_grid.clearCells();
    m_grid.setColCount(2);
    m_grid.setRowCount(2);
    m_grid.setCell(0, 0, QString());
    m_grid.setCell(1, 0, QString());
    m_grid.setColumnWidth(0, 350);
    m_grid.setColumnWidth(1, 100);
}

void ZTakingsReport::Run(const ZTakingsFilter &filter)
{
    AddCashierSection(filter);
    blank();
    AddDepartmentSection(filter);
    blank();
    blank();
    const TakingsFigures figures = ReadFigures(filter);
    AddTotalRow(QStringLiteral("TOTAL NET SALES:"), figures.netSales);
    AddTotalRow(QStringLiteral("TOTAL SALES ONLY:"), figures.salesOnly);
    AddTotalRow(QStringLiteral("TOTAL RETURNS ONLY:"), figures.returnsOnly);
    AddTotalRow(QStringLiteral("TOTAL DISCOUNTS:"), figures.discounts);
    AddTotalRow(QStringLiteral("TOTAL GIFT VOUCHERS:"), figures.giftVouchersSold);
    AddFinancialReport(figures);
}

void ZTakingsReport::AddCashierSection(const ZTakingsFilter &filter)
{
    // Lines whose cashier has no STAFF row are left out here (they still count in the totals).
    m_runQuery(QStringLiteral("SELECT S.SURNAME, S.FIRST_NAME, T.CASHIER, SUM(T.TOTAL_PRICE) AS TOTAL_AMOUNT, "
                              "SUM(T.QUANTITY) AS TOTAL_QUANTITY FROM TRANSACTIONS T "
                              "INNER JOIN STAFF S ON S.ID = T.CASHIER WHERE ")
                   + ZTakingsFilter::condition(QStringLiteral("T."))
                   + QStringLiteral(" GROUP BY T.CASHIER, S.SURNAME, S.FIRST_NAME ORDER BY T.CASHIER"),
               filter.params(), m_query);
    add(QStringLiteral("CASHIER NET SALES:"));
    Money total;
    for (; !m_query.eof(); m_query.next()) {
        const Money amount = m_query.money(QStringLiteral("TOTAL_AMOUNT"));
        total += amount;
        addNameLine({{m_query.text(QStringLiteral("SURNAME")) + QStringLiteral(", ") + m_query.text(QStringLiteral("FIRST_NAME"))},
                     m_query.integer(QStringLiteral("TOTAL_QUANTITY"))},
                    amount);
    }
    addAmount(QStringLiteral("TOTALS:"), total);
}

void ZTakingsReport::AddDepartmentSection(const ZTakingsFilter &filter)
{
    m_runQuery(QStringLiteral("SELECT P.PARENT_NAME, P.NAME, SUM(T.TOTAL_PRICE) AS TOTAL_AMOUNT, "
                              "SUM(T.QUANTITY) AS TOTAL_QUANTITY FROM TRANSACTIONS T "
                              "INNER JOIN PARAMETERS P ON T.DEPT_ID = P.ID AND P.TYPE = :DEPARTMENT WHERE ")
                   + ZTakingsFilter::condition(QStringLiteral("T."))
                   + QStringLiteral(" GROUP BY P.PARENT_NAME, P.NAME "
                                    "ORDER BY P.PARENT_NAME NULLS FIRST, P.NAME NULLS FIRST"),
               withParams(filter.params(), {{QStringLiteral("DEPARTMENT"), QStringLiteral("DEPARTMENT")}}), m_query);
    add(QStringLiteral("DEPARTMENT NET SALES:"));
    Money total;
    for (; !m_query.eof(); m_query.next()) {
        const Money amount = m_query.money(QStringLiteral("TOTAL_AMOUNT"));
        total += amount;
        addNameLine({{m_query.text(QStringLiteral("PARENT_NAME")), m_query.text(QStringLiteral("NAME"))},
                     m_query.integer(QStringLiteral("TOTAL_QUANTITY"))},
                    amount);
    }
    addAmount(QStringLiteral("TOTALS:"), total);
}

void ZTakingsReport::AddTotalRow(const QString &caption, const Money &amount)
{
    addAmount(caption, amount);
}

TakingsFigures ZTakingsReport::ReadFigures(const ZTakingsFilter &filter)
{
    return ReadTakingsFigures(m_runQuery, m_query, TakingsTables::backOffice(), ZTakingsFilter::condition(), filter.params());
}

void ZTakingsReport::AddFinancialReport(const TakingsFigures &f)
{
    blank();
    add(QStringLiteral("FINANCIAL REPORT:"));
    blank();
    add(QStringLiteral("THEORY REPORT:"));
    blank();
    add(QStringLiteral("TOTAL UNITS SOLD (INC O/DEPTS & G/VOUCHERS):"), QString::number(f.units));
    addAmount(QStringLiteral("STOCK SALES:"), f.stockSales);
    addAmount(QStringLiteral("STOCK RETURNS:"), f.stockReturns);
    addAmount(QStringLiteral("OPEN DEPARTMENTS SALES:"), f.openDeptSales);
    addAmount(QStringLiteral("OPEN DEPARTMENTS RETURNS:"), f.openDeptReturns);
    addAmount(QStringLiteral("GIFT VOUCHERS SALES:"), f.giftVoucherSales);
    Money takings = f.giftVoucherSales + f.stockReturns + f.stockSales + f.openDeptSales + f.openDeptReturns;
    addAmount(QStringLiteral("TOTAL ACTUAL RETAIL TAKINGS:"), takings);
    blank();

    const Money creditNotesIssued = f.tenders.value(QStringLiteral("CREDITNOTE")).negative;
    const Money giftVouchersIssued = f.tenders.value(QStringLiteral("GIFTVOUCHER")).negative;
    addAmount(QStringLiteral("CREDIT NOTES ISSUED:"), creditNotesIssued);
    addAmount(QStringLiteral("GIFT VOUCHERS ISSUED:"), giftVouchersIssued);
    addAmount(QStringLiteral("TOTAL PAPERMONEY ISSUED:"), giftVouchersIssued + creditNotesIssued);
    blank();

    const Money creditNotesRedeemed = f.tenders.value(QStringLiteral("CREDITNOTE")).positive;
    const Money giftVouchersRedeemed = f.tenders.value(QStringLiteral("GIFTVOUCHER")).positive;
    const Money paperMoneyRedeemed = -(giftVouchersRedeemed + creditNotesRedeemed);
    addAmount(QStringLiteral("CREDIT NOTES REDEEMED:"), creditNotesRedeemed);
    addAmount(QStringLiteral("GIFT VOUCHERS REDEEMED:"), giftVouchersRedeemed);
    addAmount(QStringLiteral("TOTAL PAPERMONEY REDEEMED:"), paperMoneyRedeemed);
    blank();

    const Money accountsDue = -f.tender(QStringLiteral("ACCOUNT"));
    addAmount(QStringLiteral("ACCOUNTS DUE:"), accountsDue);
    addAmount(QStringLiteral("TOTAL ACCOUNTS DUE:"), accountsDue);
    blank();

    const Money nonBanked = accountsDue + paperMoneyRedeemed;
    addAmount(QStringLiteral("TOTAL NON BANKED:"), nonBanked);
    takings += nonBanked;
    addAmount(QStringLiteral("TOTAL TAKINGS - NON BANKED:"), takings);
    blank();

    const Money paidOuts = f.drawerEvents.value(QStringLiteral("PAYOUT"));
    addAmount(QStringLiteral("PAID OUTS:"), paidOuts);
    takings += paidOuts;
    addAmount(QStringLiteral("TOTAL TAKINGS - PAID OUTS: "), takings);
    blank();

    const Money paidIns = f.drawerEvents.value(QStringLiteral("PAYIN"));
    addAmount(QStringLiteral("PAID INS:"), paidIns);
    takings += paidIns;
    addAmount(QStringLiteral("TOTAL TAKINGS + PAID INS: "), takings);
    blank();

    const Money accountCash = f.tender(QStringLiteral("ACCOUNT CASH"));
    const Money accountCheque = f.tender(QStringLiteral("ACCOUNT CHEQUE"));
    const Money accountCard = f.tender(QStringLiteral("ACCOUNT CREDIT CARD"));
    const Money accountsPaid = accountCard + accountCheque + accountCash;
    addAmount(QStringLiteral("ACCOUNTS CASH PAID:"), accountCash);
    addAmount(QStringLiteral("ACCOUNTS CHEQUES PAID:"), accountCheque);
    addAmount(QStringLiteral("ACCOUNTS CREDIT CARDS PAID:"), accountCard);
    addAmount(QStringLiteral("TOTAL ACCOUNTS PAID:"), accountsPaid);
    blank();

    const Money layoverCash = f.tender(QStringLiteral("LAYOVER CASH"));
    const Money layoverCheque = f.tender(QStringLiteral("LAYOVER CHEQUE"));
    const Money layoverCard = f.tender(QStringLiteral("LAYOVER CREDIT CARD"));
    const Money layoversPaid = layoverCard + layoverCheque + layoverCash;
    addAmount(QStringLiteral("LAYOVERS CASH PAID:"), layoverCash);
    addAmount(QStringLiteral("LAYOVERS CHEQUES PAID:"), layoverCheque);
    addAmount(QStringLiteral("LAYOVERS CREDIT CARDS PAID:"), layoverCard);
    addAmount(QStringLiteral("TOTAL LAYOVERS PAID:"), layoversPaid);
    blank();

    const Money accountsAndLayovers = layoversPaid + accountsPaid;
    addAmount(QStringLiteral("TOTAL ACCOUNTS & LAYOVERS PAID:"), accountsAndLayovers);
    blank();
    addAmount(QStringLiteral("TOTAL TAKINGS + ACCOUNTS & LAYOVERS PAID:"), accountsAndLayovers + takings);
    blank();

    add(QStringLiteral("BANKING REPORT:"));
    blank();
    const Money cashTheory = f.tender(QStringLiteral("CASH")) + layoverCash + accountCash + paidIns + paidOuts;
    const Money chequeTheory = f.tender(QStringLiteral("CHEQUE")) + layoverCheque + accountCheque;
    const Money cardTheory = f.tender(QStringLiteral("CREDITCARD")) + layoverCard + accountCard;
    addAmount(QStringLiteral("CASH THEORY: (EXC FLOAT)"), cashTheory);
    addAmount(QStringLiteral("CHEQUE THEORY:"), chequeTheory);
    addAmount(QStringLiteral("C/CARDS THEORY:"), cardTheory);
    for (const auto &[name, amount] : f.cardNames)
        addAmount(QStringLiteral("... ") + name + QStringLiteral(" THEORY:"), amount);
    addAmount(QStringLiteral("TOTAL TO BANK:"), cardTheory + chequeTheory + cashTheory);
    blank();
}
