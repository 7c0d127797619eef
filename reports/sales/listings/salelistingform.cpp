#include "reports/sales/listings/salelistingform.h"

#include "common/forms/look.h"
#include "core/formats.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "reports/shell/reportclock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

SaleListingTotalPanels AddSaleListingTotals(ReportShellForm &form)
{
    SaleListingTotalPanels panels;
    panels.transactions = form.AddTotalPanel(QStringLiteral("PanelTransactions"), QStringLiteral("Transactions:"));
    panels.items = form.AddTotalPanel(QStringLiteral("PanelItems"), QStringLiteral("Total Items:"));
    panels.discount = form.AddTotalPanel(QStringLiteral("PanelDiscount"), QStringLiteral("Total Discount:"));
    Look::fillBackground(panels.discount, vclColour(255));
    panels.discount->setStyleSheet(QStringLiteral("color: white"));
    panels.sold = form.AddTotalPanel(QStringLiteral("PanelSold"), QStringLiteral("Total Sold:"));
    ResetSaleListingTotals({panels.transactions, panels.items, panels.discount, panels.sold});
    return panels;
}

void ResetSaleListingTotals(const QList<QLabel *> &panels)
{
    const QStringList texts = {"0", "0", "0.00", "0.00"};
    for (int index = 0; index < panels.size(); ++index)
        panels[index]->setText(texts[index]);
}

void ShowSaleListingTotals(const QList<QLabel *> &panels, int count, qint64 items, const Money &discount, const Money &sold)
{
    const QStringList texts = {QString::number(count), QString::number(items), Formats::fixed2(discount), Formats::fixed2(sold)};
    for (int index = 0; index < panels.size(); ++index)
        panels[index]->setText(texts[index]);
}

SaleListingForm::SaleListingForm(const SaleListingProgram &program, QWidget *parent)
    : ReportShellForm(program.title, QStringLiteral("SpeedButton2"), parent),
      QuickReport1(program.printSlots, {QStringLiteral("Transactions:"), QStringLiteral("Items:"),
                                   QStringLiteral("Discounts:"), QStringLiteral("Total Price:")}),
      m_program(program)
{
    ImageExit->setObjectName(program.exitImage);
    const QDate today = ReportClock::today();
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"), FirstDayOfWeek(today));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), today);
    ComboBox1 = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("Branch:"));
    SpeedButton1 = AddClearButton(QStringLiteral("SpeedButton1"), ComboBox1);
    ComboBox2 = AddCombo(QStringLiteral("ComboBox2"), QStringLiteral("Till:"), 80);
    for (int till = 0; till <= 20; ++till)
        ComboBox2->addItem(QString::number(till));
    if (program.tillNinetyNine)
        ComboBox2->addItem(QStringLiteral("99"));
    ComboBox2->setCurrentIndex(-1);
    SpeedButton3 = AddClearButton(QStringLiteral("SpeedButton3"), ComboBox2);
    RadioGroup1 = AddRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Order By:"),
                                {QStringLiteral("Ascending by Date"), QStringLiteral("Descending by Date")});

    const SaleListingTotalPanels panels = AddSaleListingTotals(*this);
    PanelTransactions = panels.transactions;
    PanelItems = panels.items;
    PanelDiscount = panels.discount;
    PanelSold = panels.sold;
    ResetTotals();
    QuickReport1.setTitle(program.printTitle);
}

SaleListingFilter SaleListingForm::Filter() const
{
    SaleListingFilter filter{DateTimePicker1->date(), DateTimePicker2->date(), {}, {}, RadioGroup1->ItemIndex() == 1};
    if (ComboBox1->currentIndex() >= 0)
        filter.branch = ComboSelectedValue(ComboBox1).toInt();
    if (ComboBox2->currentIndex() >= 0)
        filter.till = ComboBox2->currentText().toInt();
    return filter;
}

void SaleListingForm::ResetTotals()
{
    ResetSaleListingTotals({PanelTransactions, PanelItems, PanelDiscount, PanelSold});
}

void SaleListingForm::InitReportGrid()
{
    // The totals stay: a run that finds nothing leaves those of the last run that did.
    SaleListing(m_program, *Grid, QueryRunner(), Office::DMDB->DBQueryRemote1).InitReportGrid();
}

bool SaleListingForm::ValidateSelection()
{
    return CheckDateRange(DateTimePicker1->date(), DateTimePicker2->date());
}

bool SaleListingForm::BuildReport()
{
    SaleListing listing(m_program, *Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
    if (!listing.Run(Filter()))
        return false;
    const SaleListingTotals &totals = listing.Totals();
    ShowSaleListingTotals({PanelTransactions, PanelItems, PanelDiscount, PanelSold}, totals.lines, totals.items,
                          totals.discount, totals.sold);
    return true;
}

void SaleListingForm::StorePrintTexts()
{
    m_start = DateTimePicker1->date();
    m_end = DateTimePicker2->date();
}

void SaleListingForm::LoadSelections()
{
    LoadBranchCombo(ComboBox1, m_program.branchQuery);
    InitReportGrid();
    ResetTotals();
}

void SaleListingForm::PrintReport()
{
    PrintListing(QuickReport1, Grid, m_program.printTitle, {PanelTransactions, PanelItems, PanelDiscount, PanelSold},
                 m_start, m_end, this);
}

void SaleListingForm::DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text)
{
    DrawCellLook(painter, rect, text, LookOf(column, row), StringGrid1->font());
}

CellLook SaleListingForm::LookOf(int column, int row) const
{
    const QString text = Grid->cell(column, row);
    CellLook look;
    if (row == 0) {
        look = HeaderRowLook();
    } else if (column < m_program.columns.size() && m_program.columns[column].signColoured) {
        bool number = false;
        const double value = text.toDouble(&number);
        if (number)
            look = SignLook(value);
    } else {
        look.background = vclColour(ListingCream);
    }
    return look;
}
