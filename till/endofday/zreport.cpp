#include "till/endofday/zreport.h"


namespace {

// Writes into the last row and adds one; blanks more rows stay empty after it.
class RowWriter
{
public:
    RowWriter() : m_rows({ReportRow(), ReportRow()}) {}

    void add(const QString &label, const QString &value, int blanks = 0)
    {
        m_rows.last() = {label, value};
        m_rows.append(ReportRow());
        for (int i = 0; i < blanks; ++i)
            m_rows.append(ReportRow());
    }
    void add(const QString &label, const Money &value, int blanks = 0) { add(label, value.toText(), blanks); }

    ReportRows rows() const { return m_rows; }

private:
    ReportRows m_rows;
};

} // namespace

ReportRows ZReport::Rows(const TakingsFigures &f, const ZDeclared &declared)
{
    auto tender = [&f](const char *type) { return f.tenders.value(QString::fromLatin1(type)); };
    auto drawer = [&f](const char *type) { return f.drawerEvents.value(QString::fromLatin1(type)); };
    RowWriter r;
    r.add(QStringLiteral("FINANCIAL REPORT:"), QString(), 1);
    r.add(QStringLiteral("THEORY REPORT:"), QString(), 1);
    r.add(QStringLiteral("TOTAL UNITS SOLD (INC O/DEPTS & G/VOUCHERS):"), QString::number(f.units));
    r.add(QStringLiteral("STOCK SALES:"), f.stockSales);
    r.add(QStringLiteral("STOCK RETURNS:"), f.stockReturns);
    r.add(QStringLiteral("OPEN DEPARTMENTS SALES:"), f.openDeptSales);
    r.add(QStringLiteral("OPEN DEPARTMENTS RETURNS:"), f.openDeptReturns);
    r.add(QStringLiteral("GIFT VOUCHERS SALES:"), f.giftVoucherSales);
    Money takings = f.giftVoucherSales + f.stockReturns + f.stockSales + f.openDeptSales + f.openDeptReturns;
    r.add(QStringLiteral("TOTAL ACTUAL RETAIL TAKINGS:"), takings, 1);

    const Money creditNotesIssued = tender("CREDITNOTE").negative;
    const Money giftVouchersIssued = tender("GIFTVOUCHER").negative;
    r.add(QStringLiteral("CREDIT NOTES ISSUED:"), creditNotesIssued);
    r.add(QStringLiteral("GIFT VOUCHERS ISSUED:"), giftVouchersIssued);
    r.add(QStringLiteral("TOTAL PAPERMONEY ISSUED:"), giftVouchersIssued + creditNotesIssued, 1);
    const Money creditNotesRedeemed = tender("CREDITNOTE").positive;
    const Money giftVouchersRedeemed = tender("GIFTVOUCHER").positive;
    r.add(QStringLiteral("CREDIT NOTES REDEEMED:"), creditNotesRedeemed);
    r.add(QStringLiteral("GIFT VOUCHERS REDEEMED:"), giftVouchersRedeemed);
    const Money paperMoneyRedeemed = -(giftVouchersRedeemed + creditNotesRedeemed);
    r.add(QStringLiteral("TOTAL PAPERMONEY REDEEMED:"), paperMoneyRedeemed, 1);

    const Money layoversDue = -tender("LAYOVER").total;
    const Money accountSales = tender("ACCOUNT").positive;
    const Money accountReturns = tender("ACCOUNT").negative;
    r.add(QStringLiteral("LAYOVERS DUE:"), layoversDue);
    r.add(QStringLiteral("ACCOUNTS SALES:"), accountSales);
    r.add(QStringLiteral("ACCOUNTS RETURNS:"), accountReturns);
    const Money layoversAndAccounts = layoversDue + accountSales + accountReturns;
    r.add(QStringLiteral("TOTAL LAYOVERS & ACCOUNTS DUE:"), layoversAndAccounts, 1);
    const Money nonBanked = layoversAndAccounts + paperMoneyRedeemed;
    r.add(QStringLiteral("TOTAL NON BANKED:"), nonBanked);
    takings += nonBanked;
    r.add(QStringLiteral("TOTAL TAKINGS - NON BANKED:"), takings, 1);
    const Money paidOuts = drawer("PAYOUT");
    r.add(QStringLiteral("PAID OUTS:"), paidOuts);
    takings += paidOuts;
    r.add(QStringLiteral("TOTAL TAKINGS - PAID OUTS: "), takings, 1);
    const Money paidIns = drawer("PAYIN");
    r.add(QStringLiteral("PAID INS:"), paidIns);
    takings += paidIns;
    r.add(QStringLiteral("TOTAL TAKINGS + PAID INS: "), takings, 1);

    const Money accountCash = tender("ACCOUNT CASH").total;
    const Money accountCheques = tender("ACCOUNT CHEQUE").total;
    const Money accountCards = tender("ACCOUNT CREDIT CARD").total;
    r.add(QStringLiteral("ACCOUNTS CASH PAID:"), accountCash);
    r.add(QStringLiteral("ACCOUNTS CHEQUES PAID:"), accountCheques);
    r.add(QStringLiteral("ACCOUNTS CREDIT CARDS PAID:"), accountCards);
    const Money accountsPaid = accountCards + accountCheques + accountCash;
    r.add(QStringLiteral("TOTAL ACCOUNTS PAID:"), accountsPaid, 1);
    r.add(QStringLiteral("TOTAL TAKINGS + ACCOUNTS:"), accountsPaid + takings, 1);
    r.add(QStringLiteral("OPENING FLOAT:"), declared.openingFloat, 1);

    r.add(QStringLiteral("BANKING REPORT:"), QString(), 1);
    const Money cashTheory = tender("CASH").total + accountCash + paidIns + paidOuts;
    const Money chequeTheory = tender("CHEQUE").total + accountCheques;
    const Money cardTheory = tender("CREDITCARD").total + accountCards;
    r.add(QStringLiteral("CASH THEORY: (EXC FLOAT)"), cashTheory);
    r.add(QStringLiteral("CHEQUE THEORY:"), chequeTheory);
    r.add(QStringLiteral("C/CARDS THEORY:"), cardTheory);
    for (const auto &[name, amount] : f.cardNames)
        r.add(QStringLiteral(" ... ") + name + QStringLiteral(" THEORY:"), amount);
    const Money toBank = cardTheory + chequeTheory + cashTheory;
    r.add(QStringLiteral("TOTAL TO BANK:"), toBank, 1);

    r.add(QStringLiteral("DECLARATION REPORT:"), QString(), 1);
    r.add(QStringLiteral("CASH DECLARED (EXC. FLOAT):"), declared.cash);
    r.add(QStringLiteral("C/CARDS DECLARED:"), declared.cards);
    r.add(QStringLiteral("CHEQUES DECLARED:"), declared.cheques);
    const Money totalDeclared = declared.cash + declared.cards + declared.cheques;
    r.add(QStringLiteral("TOTAL DECLARED:"), totalDeclared, 1);
    r.add(QStringLiteral("DISCREPANCY:"), totalDeclared - toBank, 2);
    return r.rows();
}
