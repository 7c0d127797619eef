#include "reports/sales/payview/quickreport1.h"

#include "reports/sales/payview/tendersreport.h"

namespace Payview {

namespace {

QList<PrintSlot> eightColumns()
{
    QList<PrintSlot> columns;
    for (int column = 0; column < TendersReport::Columns; ++column)
        columns << PrintSlot{column};
    return columns;
}

} // namespace

TQuickReport1::TQuickReport1()
    : ListingPrintForm(eightColumns(),
                       {QStringLiteral("Transactions:"), QStringLiteral("Items:"), QStringLiteral("Discounts:"),
                        QStringLiteral("Total Price:")},
                       false)
{
}

void TQuickReport1::BeforePrint()
{
    ListingPrintForm::BeforePrint();
    RowCounter = -1;  // grid row 0, the first transaction's header, prints too
}

bool TQuickReport1::NeedData()
{
    if (!ListingPrintForm::NeedData())
        return false;
    const bool bold = TendersReport::IsHeaderRow(Grid->cell(0, RowCounter));
    for (ReportElement *label : std::as_const(DetailLabels))
        SetLabelBold(label, bold);
    return true;
}

} // namespace Payview
