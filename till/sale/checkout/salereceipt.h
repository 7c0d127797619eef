#pragma once

#include "till/sale/checkout/finishedsale.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the receipt body: the line text (a description or a caption such as
// "SUBTOTAL:"), a quantity and an amount, each possibly empty.
struct ReceiptRow
{
    QString text;
    QString quantity;
    QString amount;

    bool operator==(const ReceiptRow &) const = default;
};

// One product line of a VAT receipt, as its texts.
struct TVATItem
{
    QString PLU;
    QString Description;
    QString VATRate;    // as the sale grid shows it: 20, 17.5
    QString VATAmount;  // the VAT inside the line total
    QString Quantity;
};
using TVATItemList = QList<TVATItem>;

// What frames the receipt body in the receipt file.
struct ReceiptFrame
{
    QStringList headerLines;  // the receipt header text (RECEIPT.HEADER_LINES)
    QStringList titleLines;   // the title block: dashes, date, time, branch and till, dashes
    QString servedBy;         // the first name of the signed-on cashier
    QStringList footerLines;  // the receipt footer text (RECEIPT.FOOTER_LINES)
};

// The receipt of a finished sale: its body rows for the normal, gift and VAT receipts, and the
// lines of the receipt file, whose last line (the transaction number) prints as a barcode.
class SaleReceipt
{
public:
    static constexpr int DashLineLength = 56;
    static constexpr int LineWidth = 56;
    static constexpr int QuantityColumn = 39;  // under "QTY:"
    static constexpr int AmountColumn = 49;    // under "PRICE:"

    static const QString Title;         // "                    Sales Receipt"
    static const QString ColumnHeader;  // "DESCRIPTION:  ...  QTY:      PRICE: "
    static const QString HiddenAmount;  // "xxxx.xx"

    explicit SaleReceipt(const FinishedSale &sale);

    // The body with every amount.
    void BuildReceipt();
    // The body with every amount but the item count hidden: a receipt to give with a present.
    void BuildGiftReceipt();
    // The body of BuildReceipt followed by the VAT inside each product line.
    void BuildVATReceipt();

    const QList<ReceiptRow> &Rows() const { return m_rows; }
    // The VAT items of the last VAT receipt built.
    const TVATItemList &VATItems() const { return m_vatItems; }

    // The receipt file's lines for the body built last.
    QStringList FileLines(const ReceiptFrame &frame) const;
    // A body row as the file holds it, 56 characters: the text, the quantity from column 39
    // and the amount from column 49 (ReceiptLine). A figure too long for its column moves
    // left and the text is cut; figures are never cut and always stand apart.
    static QString BodyLine(const ReceiptRow &row);
    // The text followed by spaces up to the width; a longer text is returned whole.
    static QString PadRight(const QString &text, int width);
    // The VAT inside an amount that includes it at the rate (percent).
    static Money VATIn(const Money &total, double rate);

private:
    void build(bool hideAmounts);
    void add(const QString &text, const QString &quantity = QString(), const QString &amount = QString());
    static QString amountText(const Money &amount, bool hidden);

    const FinishedSale &m_sale;
    QList<ReceiptRow> m_rows;
    TVATItemList m_vatItems;
};
