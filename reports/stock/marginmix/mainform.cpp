/*
 * Takes a date range and a set of ticked categories, has ProfitByCategory fill the grid, and shows
 * the six overall figures on panels and on paper. ValidateSelection keeps the ticked lines, and
 * BuildReport later combines them with the dates. A ProfitByCategory is made anew for each call
 * over the same grid, so results last in the grid and the panels and not in a report object.
 * Printing copies from there without another query.
 */
#include "reports/stock/marginmix/mainform.h"

#include "common/dialogs/waitclass.h"
#include "core/formats.h"
#include "office/framework/dmdb.h"
#include "reports/shell/checklistpick.h"
#include "reports/shell/groupbyform.h"
#include "reports/shell/reportclock.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

namespace Marginmix {

TForm2::TForm2()
    : ElevenColumnForm(QStringLiteral("Profit Sales By Category Report"), ProfitByCategory::BoldRows(), true,
                       {QStringLiteral("Overall Profit:"), QStringLiteral("Overall Margin:"),
                        QStringLiteral("Overall VAT Paid:"), QStringLiteral("Overall Discount:"),
                        QStringLiteral("Overall Sales:"), QStringLiteral("Overall Cost:")})
{
    // The names are bound by position, so this order must follow the captions passed to the base
    // class above.
    QRLabelProfit = FooterValues[0];
    QRLabelMargin = FooterValues[1];
    QRLabelTotalVATPaid = FooterValues[2];
    QRLabelDiscount = FooterValues[3];
    QRLabelSold = FooterValues[4];
    QRLabelCost = FooterValues[5];
}

TForm1::TForm1(QWidget *parent)
    : ReportShellForm(QStringLiteral("Profit Sales By Category Report"), QStringLiteral("SpeedButton2"), parent)
{
    ImageExit->setObjectName(QStringLiteral("Image1"));
    // One reading of the clock serves both pickers, so the default range cannot be split by
    // midnight.
    const QDate today = ReportClock::today();
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"), FirstDayOfWeek(today));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), today);
    PanelProfit = AddTotalPanel(QStringLiteral("PanelProfit"), QStringLiteral("PROFIT:"));
    PanelMargin = AddTotalPanel(QStringLiteral("PanelMargin"), QStringLiteral("MARGIN:"));
    PanelTotalVATPaid = AddTotalPanel(QStringLiteral("PanelTotalVATPaid"), QStringLiteral("VAT PAID:"));
    PanelTotalDiscount = AddTotalPanel(QStringLiteral("PanelTotalDiscount"), QStringLiteral("DISCOUNT:"));
    PanelTotalSold = AddTotalPanel(QStringLiteral("PanelTotalSold"), QStringLiteral("SOLD:"));
    PanelTotalCost = AddTotalPanel(QStringLiteral("PanelTotalCost"), QStringLiteral("COST:"));
    // Has to follow the creation of the panels, because panels() returns the pointers as they are
    // at that moment.
    for (QLabel *panel : panels())
        panel->setText(QStringLiteral("0"));
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPixelSize(13);
    StringGrid1->setFont(font);
}

ProfitByCategory TForm1::report(DbQuery &query)
{
    return ProfitByCategory(*Grid, QueryRunner(), query);
}

QList<QLabel *> TForm1::panels() const
{
    // This order is shared by index: BuildReport's texts and the footer values of Form2 must both
    // run profit, margin, VAT, discount, sold, cost. Changing it in one place puts figures under
    // the wrong caption.
    return {PanelProfit, PanelMargin, PanelTotalVATPaid, PanelTotalDiscount, PanelTotalSold, PanelTotalCost};
}

void TForm1::InitReportGrid()
{
    report(Office::DMDB->DBQueryRemote1).InitReportGrid();
}

bool TForm1::ValidateSelection()
{
    // The dates are checked first, so a refused range ends the run before categories are loaded.
    if (!CheckDateRange(DateTimePicker1->date(), DateTimePicker2->date()))
        return false;
    const CheckListPick pick = PickFromCheckList(
        FormSizesScales, QStringLiteral("Categories:"),
        [this] { return report(Office::DMDB->DBQueryRemote2).LoadCategoryList(); },
        QStringLiteral("Please select at least one Category!"));
    if (!pick.accepted)
        return false;
    // Replaced after the pick is accepted, so a cancelled list leaves the earlier selection in
    // place.
    m_ticked = pick.lines;
    return true;
}

bool TForm1::BuildReport()
{
    const ProfitTotals overall =
        report(Office::DMDB->DBQueryRemote1).Run(m_ticked, DateTimePicker1->date(), DateTimePicker2->date());
    const QStringList texts = {Formats::fixed2(overall.profit),   Formats::fixed2(overall.margin()),
                               Formats::fixed2(overall.vatPaid),  Formats::fixed2(overall.discount),
                               Formats::fixed2(overall.sold),     Formats::fixed2(overall.cost)};
    const QList<QLabel *> values = panels();
    for (int index = 0; index < values.size(); ++index)
        values[index]->setText(texts[index]);
    // A range without sales counts as a finished report too, with its figures at zero.
    return true;
}

void TForm1::LoadSelections()
{
    InitReportGrid();
}

void TForm1::PrintReport()
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    HandOverRun(Form2, Grid, Title());
    const QList<QLabel *> values = panels();
    // The footer takes the panels' text and not new figures, so paper and screen show the same
    // digits.
    for (int index = 0; index < values.size(); ++index)
        Form2.FooterValues[index]->setText(values[index]->text());
    Form2.QRLabelStartDate->setText(QLocale().toString(DateTimePicker1->date(), QLocale::ShortFormat));
    Form2.QRLabelEndDate->setText(QLocale().toString(DateTimePicker2->date(), QLocale::ShortFormat));
    // The wait window goes before the preview opens over the form.
    wait.Close();
    Form2.Preview(this);
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawPlainCell(painter, rect, text, StringGrid1->font(), ProfitByCategory::BoldRows().isBold(*Grid, row));
}

} // namespace Marginmix
