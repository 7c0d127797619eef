#include "till/sale/checkout/salereceipt.h"

#include "till/foundation/peripherals/receiptline.h"
#include "till/sale/moneytext.h"

const QString SaleReceipt::Title = QStringLiteral("                    Sales Receipt");
const QString SaleReceipt::ColumnHeader = QStringLiteral("DESCRIPTION:                           QTY:      PRICE: ");
const QString SaleReceipt::HiddenAmount = QStringLiteral("xxxx.xx");

SaleReceipt::SaleReceipt(const FinishedSale &sale)
    : m_sale(sale)
{
}

QString SaleReceipt::PadRight(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

QString SaleReceipt::BodyLine(const ReceiptRow &row)
{
    const QString line =
        ReceiptLine::layout(row.text, {{row.quantity, QuantityColumn}, {row.amount, AmountColumn}}, LineWidth);
    return PadRight(line, LineWidth);
}

Money SaleReceipt::VATIn(const Money &total, double rate)
{
    const double amount = total.toDouble();
    return Money::fromDouble(amount - amount / (1 + rate / 100));
}

void SaleReceipt::add(const QString &text, const QString &quantity, const QString &amount)
{
    m_rows.append({text, quantity, amount});
}

QString SaleReceipt::amountText(const Money &amount, bool hidden)
{
    return hidden ? HiddenAmount : MoneyText::amount(amount);
}

void SaleReceipt::build(bool hidden)
{
    m_rows.clear();
    for (const SaleLine &line : m_sale.lines) {
        add(line.description, QString::number(line.quantity), amountText(line.lineTotal(), hidden));
        if (!line.priceShift().isEmpty()) {
            if (hidden)
                add(QStringLiteral("Each Sold @ xxxx.xx Discount xxxx.xx"));
            else
                add(QStringLiteral("Each Sold @ ") + MoneyText::amount(line.retail) + QStringLiteral(" Discount ")
                    + MoneyText::amount(line.lineDiscount()));
            add(QStringLiteral("P/Shift:") + line.priceShift());
        }
        if (line.isReturn())
            add(QStringLiteral("Return:") + line.returnReason);
    }

    add(QString());
    add(QString());
    add(QStringLiteral("SUBTOTAL:"), QString(), amountText(m_sale.subTotal, hidden));
    add(QStringLiteral("EURO: "), QString(), amountText(m_sale.euro, hidden));
    add(QStringLiteral("ITEMS: "), QString(), QString::number(m_sale.items));
    if (!MoneyText::twoDecimals(m_sale.discount).isZero())
        add(QStringLiteral("DISCOUNTS: "), QString(), amountText(m_sale.discount, hidden));
    add(QStringLiteral("CHANGE: ") + m_sale.changeType, QString(), hidden ? HiddenAmount : m_sale.changeText());
    add(QString());
    add(QStringLiteral("TENDERED:"));
    for (const TenderRow &tender : m_sale.tenders) {
        if (!tender.amount.isZero())
            add(tender.label, QString(), amountText(tender.amount, hidden));
    }
}

void SaleReceipt::BuildReceipt()
{
    build(false);
}

void SaleReceipt::BuildGiftReceipt()
{
    build(true);
}

void SaleReceipt::BuildVATReceipt()
{
    m_vatItems.clear();
    for (const SaleLine &line : m_sale.lines) {
        // Open-department and gift-voucher lines carry no PLU and get no VAT line.
        if (line.plu.isEmpty())
            continue;
        const Money vat = VATIn(line.lineTotal(), line.vatRate.toDouble());
        m_vatItems.append({line.plu, line.description, MoneyText::plain(line.vatRate), MoneyText::plain(vat),
                           QString::number(line.quantity)});
    }
    build(false);
    add(QString());
    for (const TVATItem &item : std::as_const(m_vatItems)) {
        add(QStringLiteral("VAT:") + item.VATRate);
        add(item.Description, item.Quantity, MoneyText::amount(MoneyText::money(item.VATAmount)));
    }
}

QStringList SaleReceipt::FileLines(const ReceiptFrame &frame) const
{
    const QString dashes(DashLineLength, u'-');
    QStringList lines = frame.headerLines;
    lines << frame.titleLines;
    lines << Title << dashes << ColumnHeader << dashes;
    for (const ReceiptRow &row : m_rows)
        lines << BodyLine(row);
    lines << dashes << QStringLiteral("YOU WERE SERVED BY: ") + frame.servedBy << dashes;
    lines << frame.footerLines;
    lines << m_sale.transactionNo;
    return lines;
}
