/*
 * Lets the user choose dates, branch, groups and an optional product search, runs the supplier
 * performance report into the grid and prints the result. The choices are gathered into one
 * PerformanceSelection, from which the report object does the reading and calculating. The texts
 * for the print are stored apart from the controls, and PrintReport hands them on with the grid.
 */
#include "reports/stock/vendorscore/mainform.h"

#include "office/framework/dmdb.h"
#include "reports/stock/vendorscore/formreport.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>

namespace Vendorscore {

TMainForm::TMainForm(QWidget *parent)
    : GroupByReportForm(QStringLiteral("Supplier Performance"), GroupReport::Vendorscore, QStringLiteral("ImageRunReport"),
                        parent)
{
    StringGrid1->setObjectName(QStringLiteral("StringGridRep"));
    // No hint line and no message panel on this form.
    if (QWidget *hint = findChild<QWidget *>(QStringLiteral("Panel612")))
        hint->hide();
    PanelMessage->hide();
    DateTimePickerStart = AddDatePicker(QStringLiteral("DateTimePickerStart"), QStringLiteral("Start Date:"),
                                        FirstDayOfWeek(QDate::currentDate()));
    DateTimePickerEnd = AddDatePicker(QStringLiteral("DateTimePickerEnd"), QStringLiteral("End Date:"), QDate::currentDate());
    AddBranchAndGroupBy();
}

SupplierPerformanceReport TMainForm::report()
{
    // A new object for each call is enough, since the results live in the form's grid and Run
    // resets that itself.
    return SupplierPerformanceReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote2);
}

PerformanceSelection TMainForm::Selection() const
{
    return {DateTimePickerStart->date(), DateTimePickerEnd->date(), BranchId(), GroupBy, Groups, ProductFilter};
}

void TMainForm::InitReportGrid()
{
    report().ResetGrid();
}

bool TMainForm::ValidateSelection()
{
    // Only a failed group pick stops the run; after a cancelled search it goes on with the earlier
    // conditions.
    if (!PickGroups())
        return false;
    SearchFilter filter;
    if (AskProductFilter(filter))
        ProductFilter = filter;
    return true;
}

bool TMainForm::BuildReport()
{
    report().Run(Selection(), [this](const QString &group) { ShowProgress(group); });
    return true;
}

void TMainForm::StorePrintTexts()
{
    // Kept as text, so that dates changed later in the pickers do not end up over figures already
    // in the grid.
    DatesText = QLocale().toString(DateTimePickerStart->date(), QLocale::ShortFormat) + QStringLiteral(" to ")
        + QLocale().toString(DateTimePickerEnd->date(), QLocale::ShortFormat);
    PrintTitle = Title() + QStringLiteral(" By ") + GroupBy.GroupByText;
}

void TMainForm::LoadSelections()
{
    InitReportGrid();
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Vendorscore);
    FillGroupByCombo();
}

void TMainForm::PrintReport()
{
    PrintWithNewForm<TFormReport>(
        [this](TFormReport &form) {
            HandOverRun(form, Grid, PrintTitle);
            form.QRLabelMGroup->setText(GroupBy.GroupByText);
            form.QRLabelDates->setText(DatesText);
        },
        this);
}

void TMainForm::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    // The marker column has no width on screen, but its text can still be read here.
    DrawPlainCell(painter, rect, text, StringGrid1->font(),
                  Grid->cell(SupplierPerformanceReport::BoldMarker, row) == QLatin1String("1"));
}

} // namespace Vendorscore
