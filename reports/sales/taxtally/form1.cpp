/*
 * Lets the user choose a period, a sales percentage and VAT rates, and shows the resulting VAT
 * report in a grid with five totals. ValidateSelection keeps the ticked rates in m_ticked and
 * BuildReport reads them, so it has to run first. PrintReport copies the totals from the panels,
 * so it prints the figures of the last build. The VatSales objects are made for each step and
 * share the form's grid.
 */
#include "reports/sales/taxtally/form1.h"

#include "office/framework/dmdb.h"
#include "reports/shell/checklistpick.h"
#include "core/formats.h"
#include "reports/shell/reportformats.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPainter>

namespace Taxtally {

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("VAT Sales Report"), QStringLiteral("SpeedButton2"), parent)
{
    // The period starts out as the current week up to today.
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"),
                                    FirstDayOfWeek(QDate::currentDate()));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), QDate::currentDate());
    ComboBox1 = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("Sales %:"), 80);
    // Fills in 5, 10 and so on to 100, twenty items; the last one, 100, is then selected.
    for (int percent = 5; percent <= 100; percent += 5)
        ComboBox1->addItem(QString::number(percent));
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);

    PanelTotalVATPaid = AddTotalPanel(QStringLiteral("PanelTotalVATPaid"), QStringLiteral("Overall VAT Paid:"));
    PanelTotalDiscount = AddTotalPanel(QStringLiteral("PanelTotalDiscount"), QStringLiteral("Overall Discount:"));
    PanelTotalSold = AddTotalPanel(QStringLiteral("PanelTotalSold"), QStringLiteral("Overall Sold:"));
    PanelTotalNetSales = AddTotalPanel(QStringLiteral("PanelTotalNetSales"), QStringLiteral("Overall Net Sales:"));
    PanelTotalCost = AddTotalPanel(QStringLiteral("PanelTotalCost"), QStringLiteral("Overall Cost:"));
    for (QLabel *panel : {PanelTotalVATPaid, PanelTotalDiscount, PanelTotalSold, PanelTotalNetSales, PanelTotalCost})
        panel->setText(QStringLiteral("0"));
    QFont font = StringGrid1->font();
    font.setPixelSize(12);
    StringGrid1->setFont(font);
}

// Binds a new VatSales to the form's grid and the given query. The rate list is loaded on
// DBQueryRemote2, the grid setup and the report use DBQueryRemote1.
VatSales TForm1::vatSales(DbQuery &query) const
{
    return VatSales(*Grid, QueryRunner(), query);
}

void TForm1::InitReportGrid()
{
    vatSales(Office::DMDB->DBQueryRemote1).InitReportGrid();
}

bool TForm1::ValidateSelection()
{
    // Checked first, so a rejected period never opens the rate list.
    if (!CheckDateRange(DateTimePicker1->date(), DateTimePicker2->date()))
        return false;
    const CheckListPick pick = PickFromCheckList(
        FormSizesScales, QStringLiteral("VAT Rates:"),
        [this] { return vatSales(Office::DMDB->DBQueryRemote2).LoadVatRateList(); },
        QStringLiteral("Please select at least one VAT rate!"));
    if (!pick.accepted)
        return false;
    // Stored only after an accepted pick; a cancelled one leaves the earlier rates in place.
    m_ticked = pick.lines;
    return true;
}

bool TForm1::BuildReport()
{
    for (QLabel *panel : {PanelTotalSold, PanelTotalCost, PanelTotalDiscount})
        panel->setText(QStringLiteral("0"));
    VatSales run = vatSales(Office::DMDB->DBQueryRemote1);
    // The combo text is one of the numbers added in the constructor, so it converts to 5 to 100.
    run.Run(m_ticked, DateTimePicker1->date(), DateTimePicker2->date(), ComboBox1->currentText().toInt());
    const VatSalesTotals &totals = run.Totals();
    PanelTotalDiscount->setText(Formats::fixed2(totals.discount));
    PanelTotalSold->setText(Formats::fixed2(totals.gross));
    PanelTotalCost->setText(Formats::fixed2(totals.cost));
    PanelTotalVATPaid->setText(Formats::fixed2(totals.vatPaid));
    PanelTotalNetSales->setText(Formats::fixed2(totals.net));
    return true;
}

void TForm1::LoadSelections()
{
    InitReportGrid();
}

void TForm1::PrintReport()
{
    HandOverRun(Form2, Grid, QStringLiteral("VAT Sales Report"));
    // Copied as text, so the print shows the same rounded figures as the screen.
    Form2.QRLabelDiscount->setText(PanelTotalDiscount->text());
    Form2.QRLabelSold->setText(PanelTotalSold->text());
    Form2.QRLabelCost->setText(PanelTotalCost->text());
    Form2.QRLabelTotalVATPaid->setText(PanelTotalVATPaid->text());
    Form2.QRLabelNetSales->setText(PanelTotalNetSales->text());
    Form2.QRLabelStartDate->setText(QLocale().toString(DateTimePicker1->date(), QLocale::ShortFormat));
    Form2.QRLabelEndDate->setText(QLocale().toString(DateTimePicker2->date(), QLocale::ShortFormat));
    // Comes last, when all labels are filled.
    Form2.Preview(this);
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    // Saved and restored so that the bold font and the pen do not carry over to whatever is
    // painted next.
    painter->save();
    painter->fillRect(rect, Qt::white);
    QFont font = StringGrid1->font();
    // The first column decides for the whole row, whichever column is being drawn. The rule is
    // asked of the print form's class, so it is kept in one place.
    font.setBold(TForm2::IsBoldRow(Grid->cell(0, row)));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

} // namespace Taxtally
