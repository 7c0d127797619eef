#include "till/sale/checkout/tendergrid.h"

#include "core/tillrecords.h"
#include "till/sale/moneytext.h"

const QString TenderGrid::Cash = QStringLiteral("CASH");
const QString TenderGrid::Cheque = QStringLiteral("CHEQUE");
const QString TenderGrid::CreditNote = QStringLiteral("CREDIT NOTE");
const QString TenderGrid::GiftVoucher = TillRecords::GiftVoucher;
const QString TenderGrid::TerminalCardLabel = QStringLiteral("-Credit/Debit Card-");

TenderGrid::TenderGrid()
{
    Init({}, false);
}

void TenderGrid::Init(const QStringList &cardNames, bool terminalActive)
{
    m_rows = {{Cash, Money()}, {Cheque, Money()}, {CreditNote, Money()}, {GiftVoucher, Money()}};
    for (const QString &name : cardNames)
        m_rows.append({name, Money()});
    if (terminalActive && rowCount() > FirstCardRow)
        m_rows[FirstCardRow].label = TerminalCardLabel;
}

int TenderGrid::AddToRow(const QString &label, const Money &amount)
{
    for (int index = 0; index < rowCount(); ++index) {
        if (m_rows[index].label == label) {
            m_rows[index].amount = MoneyText::twoDecimals(m_rows[index].amount + amount);
            return index;
        }
    }
    return -1;
}

void TenderGrid::AppendRow(const QString &label, const Money &amount, qint64 cardRecord)
{
    m_rows.append({label, MoneyText::twoDecimals(amount), cardRecord});
}

void TenderGrid::SetLabel(int index, const QString &label)
{
    m_rows[index].label = label;
}

void TenderGrid::ClearAmount(int index)
{
    m_rows[index].amount = Money();
}

Money TenderGrid::Sum() const
{
    Money sum;
    for (const TenderRow &row : m_rows)
        sum += row.amount;
    return sum;
}
