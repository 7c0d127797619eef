#include "reports/sales/aisleview/form1.h"

#include "platform/db/dbquery.h"

#include <QComboBox>
#include <QDateEdit>

namespace Aisleview {

TForm1::TForm1(QWidget *parent)
    : SalesAnalysisForm(SalesAnalysisProgram::DepartmentSales(), QStringLiteral("SpeedButton2"), parent)
{
    DateTimePicker1 = StartPicker = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"),
                                                  FirstDayOfWeek(QDate::currentDate()));
    DateTimePicker2 = EndPicker = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"),
                                                QDate::currentDate());
    ComboBox1 = GroupCombo = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("Department:"));
    SpeedButton1 = AddClearButton(QStringLiteral("SpeedButton1"), ComboBox1);
    ComboBox2 = BranchCombo = AddCombo(QStringLiteral("ComboBox2"), QStringLiteral("Branch:"));
    SpeedButton3 = AddClearButton(QStringLiteral("SpeedButton3"), ComboBox2);
    RadioGroup1 = AddOrderBy();
}

bool TForm1::LoadGroupCombo()
{
    return LoadParameterCombo(
        ComboBox1, QStringLiteral("DEPARTMENT"),
        [](const DbQuery &row) {
            return DepartmentLabel(row.text(QStringLiteral("PARENT_NAME")), row.text(QStringLiteral("NAME")));
        },
        QStringLiteral("There is no departments!"));
}

void TForm1::PrintReport()
{
    FillPrintForm(QuickReport1);
    QuickReport1.Preview(this);
}

} // namespace Aisleview
