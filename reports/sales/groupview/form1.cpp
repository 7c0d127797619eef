/*
 * Sets up the category sales form on top of the shared sales analysis. The constructor hands the
 * base class the date, category and branch controls, LoadGroupCombo() fills the category list from
 * the parameters, and PrintReport() prints through a new form each time.
 */
#include "reports/sales/groupview/form1.h"

#include "platform/db/dbquery.h"

#include <QComboBox>
#include <QDateEdit>

namespace Groupview {

TForm1::TForm1(QWidget *parent)
    : SalesAnalysisForm(SalesAnalysisProgram::CategorySales(), QStringLiteral("SpeedButton2"), parent)
{
    // Own name and base class pointer refer to the same widget.
    DateTimePicker1 = StartPicker = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"),
                                                  FirstDayOfWeek(QDate::currentDate()));
    DateTimePicker2 = EndPicker = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"),
                                                QDate::currentDate());
    ComboBoxCat = GroupCombo = AddCombo(QStringLiteral("ComboBoxCat"), QStringLiteral("Category:"));
    SpeedButtonClearCat = AddClearButton(QStringLiteral("SpeedButtonClearCat"), ComboBoxCat);
    ComboBoxBranch = BranchCombo = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    SpeedButtonClearBranch = AddClearButton(QStringLiteral("SpeedButtonClearBranch"), ComboBoxBranch);
    RadioGroup1 = AddOrderBy();
    NotRunText = QStringLiteral("Please run the report.");
}

bool TForm1::LoadGroupCombo()
{
    // The last text is the message shown when the list is empty.
    return LoadParameterCombo(
        ComboBoxCat, QStringLiteral("CATEGORY"), [](const DbQuery &row) { return row.text(QStringLiteral("NAME")); },
        QStringLiteral("There is no Categories!"));
}

void TForm1::PrintReport()
{
    // The callback fills the form, since it exists just for this one print.
    PrintWithNewForm<TQuickReport1>([this](TQuickReport1 &form) { FillPrintForm(form); }, this);
}

} // namespace Groupview
