#include "till/sale/checkout/salereceipt.h"

#include "till/sale/checkout/checkouttext.h"
#include "till/sale/salegrid.h"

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
    return PadRight(row.text.left(TextWidth), TextWidth) + u' ' + PadRight(row.quantity.left(QuantityWidth), QuantityWidth)
        + u' ' + PadRight(row.amount.left(AmountWidth), AmountWidth);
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

QString SaleReceipt::amountCell(const QString &cell, bool hidden) const
{
    return hidden ? HiddenAmount : CheckoutText::amount(CheckoutText::money(cell));
}

void SaleReceipt::build(bool hidden)
{
    m_rows.clear();
    for (int line = 0; line < m_sale.lines.size(); ++line) {
        const auto cell = [this, line](int column) { return m_sale.cell(line, column); };
        add(cell(SaleGrid::Description), cell(SaleGrid::Quantity),
            hidden ? HiddenAmount : cell(SaleGrid::LineTotal));
        if (!cell(SaleGrid::PriceShift).isEmpty()) {
            if (hidden)
                add(QStringLiteral("Each Sold @ xxxx.xx Discount xxxx.xx"));
            else
                add(QStringLiteral("Each Sold @ ") + amountCell(cell(SaleGrid::Retail), false)
                    + QStringLiteral(" Discount ") + amountCell(cell(SaleGrid::Discount), false));
            add(QStringLiteral("P/Shift:") + cell(SaleGrid::PriceShift));
        }
        if (!cell(SaleGrid::ReturnReason).isEmpty())
            add(QStringLiteral("Return:") + cell(SaleGrid::ReturnReason));
    }

    add(QString());
    add(QString());
    add(QStringLiteral("SUBTOTAL:"), QString(), hidden ? HiddenAmount : m_sale.subTotalText);
    add(QStringLiteral("EURO: "), QString(), hidden ? HiddenAmount : m_sale.euroText);
    add(QStringLiteral("ITEMS: "), QString(), m_sale.itemsText);
    if (!CheckoutText::money(m_sale.discountText).isZero())
        add(QStringLiteral("DISCOUNTS: "), QString(), hidden ? HiddenAmount : m_sale.discountText);
    add(QStringLiteral("CHANGE: ") + m_sale.changeType, QString(), hidden ? HiddenAmount : m_sale.changeText());
    add(QString());
    add(QStringLiteral("TENDERED:"));
    for (const TenderRow &tender : m_sale.tenders) {
        if (!tender.amount.isZero())
            add(tender.label, QString(), hidden ? HiddenAmount : CheckoutText::amount(tender.amount));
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
    for (int line = 0; line < m_sale.lines.size(); ++line) {
        const auto cell = [this, line](int column) { return m_sale.cell(line, column); };
        // Open-department and gift-voucher lines carry no PLU and get no VAT line.
        if (cell(SaleGrid::Plu).isEmpty())
            continue;
        const Money vat = VATIn(CheckoutText::money(cell(SaleGrid::LineTotal)), cell(SaleGrid::VatRate).toDouble());
        m_vatItems.append({cell(SaleGrid::Plu), cell(SaleGrid::Description), cell(SaleGrid::VatRate),
                           CheckoutText::plain(vat), cell(SaleGrid::Quantity)});
    }
    build(false);
    add(QString());
    for (const TVATItem &item : std::as_const(m_vatItems)) {
        add(QStringLiteral("VAT:") + item.VATRate);
        add(item.Description, item.Quantity, CheckoutText::amount(CheckoutText::money(item.VATAmount)));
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
