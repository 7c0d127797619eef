/*
 * Sets up the total sales form and puts a product search in front of each run. The constructor
 * gives the base class its date and branch controls, ValidateSelection() checks the selection and
 * stores the dialog's criteria, and Filter() adds them to the base class's filter.
 */
#include "reports/sales/grossview/form1.h"

#include "office/framework/dmdb.h"
#include "office/framework/search/formadvancedsearch.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>

namespace Grossview {

TForm1::TForm1(QWidget *parent)
    : SalesAnalysisForm(SalesAnalysisProgram::TotalSales(), QStringLiteral("SpeedButtonRunRep"), parent)
{
    // The control is stored twice, under its own name and in the base class's pointer, so both
    // refer to one widget.
    DateTimePickerStart = StartPicker = AddDatePicker(QStringLiteral("DateTimePickerStart"), QStringLiteral("Start Date:"),
                                                      FirstDayOfWeek(QDate::currentDate()));
    DateTimePickerEnd = EndPicker = AddDatePicker(QStringLiteral("DateTimePickerEnd"), QStringLiteral("End Date:"),
                                                  QDate::currentDate());
    ComboBoxBranch = BranchCombo = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    SpeedButton3 = AddClearButton(QStringLiteral("SpeedButton3"), ComboBoxBranch);
    RadioGroup1 = AddOrderBy();
    DateMessage = QStringLiteral("The start date must be less than the end date.");
}

void TForm1::SpeedButton3Click()
{
    // With no item selected, no branch is chosen.
    ComboBoxBranch->setCurrentIndex(-1);
}

SalesAnalysisFilter TForm1::Filter() const
{
    SalesAnalysisFilter filter = SalesAnalysisForm::Filter();
    filter.criteria = m_criteria;
    return filter;
}

bool TForm1::ValidateSelection()
{
    // The base class checks first, so a refused selection does not open the dialog.
    if (!SalesAnalysisForm::ValidateSelection())
        return false;
    // A fresh dialog every run: criteria never carry over. Cancel keeps the last result.
    Office::TFormAdvancedSearch search(Office::TFormAdvancedSearch::Build::Product, this);
    if (Dialogs::exec(search) != QDialog::Accepted)
        return false;
    // PLU, SKU and DESCRIPTION are sale-line columns too: the criteria name PRODUCTS'.
    m_criteria = search.BuildFilter(true, QStringLiteral("PRODUCTS"));
    return true;
}

void TForm1::PrintReport()
{
    // QuickReport1 is a member, so successive prints fill the same form again.
    FillPrintForm(QuickReport1);
    QuickReport1.Preview(this);
}

} // namespace Grossview
