/*
 * Lets the user pick dates, a branch, a till and a sort order, and shows the matching sales in a
 * grid with four total panels. Filter turns the controls into a query filter, BuildReport passes
 * it to a TillAudit that fills the shared Grid, and the panels then take its totals. PrintReport
 * hands that same Grid to the print form, so the paper repeats the rows of the last run without
 * querying the sales again.
 */
#include "reports/sales/drawercheck/form1.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/storednames.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPainter>

namespace Drawercheck {

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("Till Audit"), QStringLiteral("SpeedButtonRunReport"), parent)
{
    DateTimePickerStart = AddDatePicker(QStringLiteral("DateTimePickerStart"), QStringLiteral("Start Date:"),
                                        FirstDayOfWeek(QDate::currentDate()));
    DateTimePickerStop = AddDatePicker(QStringLiteral("DateTimePickerStop"), QStringLiteral("End Date:"), QDate::currentDate());
    ComboBoxBranch = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    SpeedButtonClearBranch = AddClearButton(QStringLiteral("SpeedButtonClearBranch"), ComboBoxBranch);
    ComboBoxTill = AddCombo(QStringLiteral("ComboBoxTill"), QStringLiteral("Till:"), 80);
    // Tills 0 to 20 take indexes 0 to 20 and 99 follows at index 21, so index and till number
    // differ for that last entry.
    for (int till = 0; till <= 20; ++till)
        ComboBoxTill->addItem(QString::number(till));
    ComboBoxTill->addItem(QStringLiteral("99"));
    // Qt selects the first item added to an empty combo, which would limit the report to till 0;
    // -1 means no till chosen.
    ComboBoxTill->setCurrentIndex(-1);
    SpeedButtonClearTill = AddClearButton(QStringLiteral("SpeedButtonClearTill"), ComboBoxTill);
    RadioGroupOrderBy = AddRadioGroup(QStringLiteral("RadioGroupOrderBy"), QStringLiteral("Order By:"),
                                      {QStringLiteral("Ascending by Date"), QStringLiteral("Descending by Date")});
    StringGrid1->setObjectName(QStringLiteral("StringGridRep"));

    PanelTransactions = AddTotalPanel(QStringLiteral("PanelTransactions"), QStringLiteral("Transactions:"));
    PanelItems = AddTotalPanel(QStringLiteral("PanelItems"), QStringLiteral("Total Items:"));
    PanelDiscount = AddTotalPanel(QStringLiteral("PanelDiscount"), QStringLiteral("Total Discount:"));
    PanelDiscount->setStyleSheet(QStringLiteral("background: red; color: white;"));
    PanelSold = AddTotalPanel(QStringLiteral("PanelSold"), QStringLiteral("Total Sold:"));
}

// Each call makes a new TillAudit over the same Grid, so the totals live only as long as that
// object. It gets two queries because tenders are read while the line query is still being stepped
// through.
TillAudit TForm1::audit() const
{
    return TillAudit(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1, Office::DMDB->DBQueryRemote2);
}

void TForm1::ResetAuditReport()
{
    PanelTransactions->setText(QStringLiteral("0"));
    PanelItems->setText(QStringLiteral("0"));
    PanelDiscount->setText(QStringLiteral("0.00"));
    PanelSold->setText(QStringLiteral("0.00"));
    audit().SetupAuditGrid();
    StringGrid1->hide();
}

TillAuditFilter TForm1::Filter() const
{
    TillAuditFilter filter{DateTimePickerStart->date(), DateTimePickerStop->date(), {}, {},
                           RadioGroupOrderBy->ItemIndex() == 1};
    // An index of -1 leaves the optional empty, so no branch condition is added; an empty text
    // would convert to 0 and search for branch 0.
    if (ComboBoxBranch->currentIndex() >= 0)
        filter.branchId = ComboSelectedValue(ComboBoxBranch).toInt();
    // The text is converted, not the index: entry 21 gives till 99.
    if (ComboBoxTill->currentIndex() >= 0)
        filter.till = ComboBoxTill->currentText().toInt();
    return filter;
}

QString TForm1::HeaderText() const
{
    QString text = QLocale().toString(DateTimePickerStart->date(), QLocale::ShortFormat) + QStringLiteral(" to ")
        + QLocale().toString(DateTimePickerStop->date(), QLocale::ShortFormat);
    if (ComboBoxBranch->currentIndex() >= 0)
        text += QStringLiteral(", B: ") + StoredNames::branch(Office::DMDB->DBSessionRemote, ComboSelectedValue(ComboBoxBranch));
    if (ComboBoxTill->currentIndex() >= 0)
        text += QStringLiteral(", T: ") + ComboBoxTill->currentText();
    return text;
}

bool TForm1::ValidateSelection()
{
    if (!CheckDateRange(DateTimePickerStart->date(), DateTimePickerStop->date()))
        return false;
    return true;
}

bool TForm1::BuildReport()
{
    TillAudit run = audit();
    QString shown;
    // Progress arrives for every sale line, but the message changes only when the transaction
    // number does: three lines of one sale show it once.
    run.Progress = [this, &shown](const QString &transaction) {
        if (transaction != shown) {
            shown = transaction;
            ShowProgress(QStringLiteral("Processing transaction: ") + transaction);
        }
    };
    // On false the panels keep the values they had, as no totals are copied.
    if (!run.Run(Filter()))
        return false;
    PanelTransactions->setText(QString::number(run.Totals().lines));
    PanelItems->setText(QString::number(run.Totals().items));
    PanelDiscount->setText(run.Totals().discount.toText());
    PanelSold->setText(run.Totals().sold.toText());
    return true;
}

void TForm1::LoadSelections()
{
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Drawercheck);
    ResetAuditReport();
}

void TForm1::PrintReport()
{
    // The fill function holds this text by reference, so it has to run before PrintReport returns.
    const QString header = HeaderText();
    PrintWithNewForm<TFormRep>(
        [this, &header](TFormRep &form) {
            form.QRLabelHeader->setText(header);
            form.Grid = Grid;
            form.setTitle(QStringLiteral("Till Audit"));
        },
        this);
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    // The grid's own drawing: the header row in the fixed colour.
    painter->save();
    painter->fillRect(rect, row == 0 ? QColor(194, 209, 243) : QColor(Qt::white));
    painter->setFont(StringGrid1->font());
    painter->setPen(Qt::black);
    // The column is ignored, so amounts are left-aligned on screen, though the print form aligns
    // them right.
    painter->drawText(rect.adjusted(2, 1, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

} // namespace Drawercheck
