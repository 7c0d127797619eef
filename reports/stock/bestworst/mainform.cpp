#include "reports/stock/bestworst/mainform.h"

#include "common/dialogs/waitclass.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "reports/shell/groupbyform.h"
#include "reports/shell/reportclock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

namespace Bestworst {

namespace {

const QStringList RadioItems = {QStringLiteral("Best Sellers"), QStringLiteral("Worst Sellers")};

} // namespace

TFormRep::TFormRep()
    : ElevenColumnForm(QStringLiteral("PLU Sellers Report"), BestSellers::BoldRows(), true, {QStringLiteral("Overall Totals:")})
{
    QRLabelOverallTotals = FooterValues[0];
}

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("PLU Sellers Report"), QStringLiteral("SpeedButtonRunRep"), parent)
{
    const QDate today = ReportClock::today();
    DateTimePickerStart = AddDatePicker(QStringLiteral("DateTimePickerStart"), QStringLiteral("Start Date:"), FirstDayOfWeek(today));
    DateTimePickerEnd = AddDatePicker(QStringLiteral("DateTimePickerEnd"), QStringLiteral("End Date:"), today);
    ComboBoxQty = AddCombo(QStringLiteral("ComboBoxQty"), QStringLiteral("Quantity:"), 90, false);
    ComboBoxBranch = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    SpeedButtonClearBranch = AddClearButton(QStringLiteral("SpeedButtonClearBranch"), ComboBoxBranch);
    RadioGroupBW = AddRadioGroup(QStringLiteral("RadioGroupBW"), QString(), RadioItems, 0);
    PanelOverallTotal = AddTotalPanel(QStringLiteral("PanelOverallTotal"), QStringLiteral("Overall Total:"));
    PanelOverallTotal->setText(QStringLiteral("0"));
    QFont font = StringGrid1->font();
    font.setPixelSize(11);
    StringGrid1->setFont(font);
}

void TForm1::SpeedButtonClearBranchClick()
{
    ComboBoxBranch->setCurrentIndex(-1);
}

BestSellers TForm1::report()
{
    return BestSellers(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

SellersSelection TForm1::Selection() const
{
    SellersSelection selection{DateTimePickerStart->date(), DateTimePickerEnd->date(), std::nullopt,
                               ComboBoxQty->currentText().toInt(), RadioGroupBW->ItemIndex() == 1};
    if (ComboBoxBranch->currentIndex() >= 0)
        selection.branchId = ComboSelectedValue(ComboBoxBranch).toLongLong();
    return selection;
}

QString TForm1::PrintTitle() const
{
    return QStringLiteral("PLU ") + ComboBoxQty->currentText() + QLatin1Char(' ')
        + RadioItems.value(RadioGroupBW->ItemIndex()) + QStringLiteral(" Report");
}

void TForm1::InitReportGrid()
{
    report().InitReportGrid();
    PanelOverallTotal->setText(QStringLiteral("0"));
}

bool TForm1::ValidateSelection()
{
    if (!CheckDateRange(DateTimePickerStart->date(), DateTimePickerEnd->date()))
        return false;
    return true;
}

bool TForm1::BuildReport()
{
    PanelOverallTotal->setText(QString::number(report().Run(Selection()).quantity));
    return true;
}

void TForm1::LoadSelections()
{
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Grossview);
    InitReportGrid();
    ComboBoxQty->clear();
    ComboBoxQty->addItems(BestSellers::RowCounts());
    ComboBoxQty->setCurrentIndex(0);
}

void TForm1::PrintReport()
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    PrintWithNewForm<TFormRep>(
        [&](TFormRep &form) {
            HandOverRun(form, Grid, PrintTitle());
            form.QRLabelOverallTotals->setText(PanelOverallTotal->text());
            form.QRLabelStartDate->setText(QLocale().toString(DateTimePickerStart->date(), QLocale::ShortFormat));
            form.QRLabelEndDate->setText(QLocale().toString(DateTimePickerEnd->date(), QLocale::ShortFormat));
            wait.Close();
        },
        this);
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawPlainCell(painter, rect, text, StringGrid1->font(), BestSellers::BoldRows().isBold(*Grid, row));
}

} // namespace Bestworst
