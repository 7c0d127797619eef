/*
 * Builds the window and the printed heading for one ISO week's sales by hour and weekday. A chosen
 * week or year ends in ComboBoxWeekNoSelect(), which sets m_monday and the date panels;
 * ValidateSelection() tests that date and BuildReport() hands it to HourlySales, which fills the
 * grid. A change of week, year, staff or option clears the result, because PrintReport() takes its
 * heading from the labels on screen. LookOf() colours a cell from its position and text alone.
 */
#include "reports/sales/clockview/form1.h"

#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "reports/sales/staff/stafflist.h"
#include "reports/shell/reportclock.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace Clockview {

namespace {

const QColor FixedYellow(Qt::yellow);
constexpr int LightYellow = 8454143;

} // namespace

// The nine widths belong to the nine grid columns, with the hour labels in the first. Each heading
// label starts where the one before it ends (140 + 110 = 250, 250 + 15 = 265), apart from a gap
// before "STAFF:". The labels kept in members get their text in PrintReport().
TQuickReport1::TQuickReport1() : GridPrintForm({93, 60, 60, 60, 60, 60, 60, 60, 60}, true)
{
    AddHeaderLabel(0, 140, QStringLiteral("DATE RANGE:"));
    QRLabelStartDate = AddHeaderLabel(140, 110);
    AddHeaderLabel(250, 15, QStringLiteral("-"));
    QRLabelEndDate = AddHeaderLabel(265, 110);
    AddHeaderLabel(400, 80, QStringLiteral("STAFF:"));
    QRLabelStaff = AddHeaderLabel(480, 400);
}

TForm1::TForm1(QWidget *parent)
    : ReportShellForm(QStringLiteral("Hourly Staff Sales Reports"), QStringLiteral("SpeedButton2"), parent)
{
    const QDate today = ReportClock::today();
    ComboBoxWeekNo = AddCombo(QStringLiteral("ComboBoxWeekNo"), QStringLiteral("Week No:"), 70, false);
    ComboBoxYear = AddCombo(QStringLiteral("ComboBoxYear"), QStringLiteral("Year:"), 90, false);
    for (int year = 2000; year <= today.year() + 1; ++year)
        ComboBoxYear->addItem(QString::number(year));
    ComboBoxYear->setCurrentText(QString::number(today.year()));
    PanelStartDate = datePanel(QStringLiteral("PanelStartDate"), QStringLiteral("Start Date:"));
    PanelEndDate = datePanel(QStringLiteral("PanelEndDate"), QStringLiteral("End Date:"));
    ComboBoxStaff = AddCombo(QStringLiteral("ComboBoxStaff"), QStringLiteral("Staff:"), 240);
    RadioGroup1 = AddRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Options:"),
                                {QStringLiteral("Quantity"), QStringLiteral("Price")});
    // Under the selection, above the grid.
    QWidget *gridPanel = StringGrid1->parentWidget();
    PanelStaff = new QLabel(gridPanel);
    PanelStaff->setObjectName(QStringLiteral("PanelStaff"));
    PanelStaff->setFont(Look::verdana(27));
    // Index 0 puts the label above the grid. The cast is used unchecked, so the grid's panel must
    // have a QVBoxLayout.
    qobject_cast<QVBoxLayout *>(gridPanel->layout())->insertWidget(0, PanelStaff);

    // Today's ISO week of today's calendar year; early in January it may lie in last year's
    // week 53, which this year does not have: no week is chosen then.
    for (int week = 1; week <= IsoWeeks::WeeksIn(today.year()); ++week)
        ComboBoxWeekNo->addItem(QString::number(week));
    // Week n stands at index n - 1: 16 December 2026 is week 51, index 50. 2 January 2027 is week
    // 53, but the list for 2027 ends at 52, so the index is -1.
    ComboBoxWeekNo->setCurrentIndex(today.weekNumber() <= ComboBoxWeekNo->count() ? today.weekNumber() - 1 : -1);
    // activated is sent for a user's choice only, not for setCurrentIndex() or setCurrentText(),
    // so code that changes a combo must call the handler itself.
    connect(ComboBoxWeekNo, &QComboBox::activated, this, &TForm1::ComboBoxWeekNoSelect);
    connect(ComboBoxYear, &QComboBox::activated, this, &TForm1::ComboBoxYearSelect);
    // A result belongs to the week, staff and option it was run for.
    connect(ComboBoxStaff, &QComboBox::activated, this, &TForm1::ClearReport);
    connect(RadioGroup1, &ReportRadioGroup::ItemChosen, this, &TForm1::ClearReport);
    // Sets m_monday and the date panels for the week chosen above. With no week chosen, the
    // message appears while the form is still being built.
    ComboBoxWeekNoSelect();

    StringGrid1->setFont(Look::verdana(13));
    QuickReport1.setTitle(QStringLiteral("Hourly Staff Sales Report"));
}

// Stacks a caption over a value label and adds both to the selection as one box. Only the value
// label is returned, for ComboBoxWeekNoSelect() to fill.
QLabel *TForm1::datePanel(const QString &name, const QString &caption)
{
    auto *box = new QWidget(Panel1);
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(caption, box);
    label->setFont(Look::verdana(13, true));
    auto *panel = new QLabel(box);
    panel->setObjectName(name);
    panel->setFont(Look::verdana(13));
    panel->setMinimumWidth(110);
    Look::fillBackground(panel, vclColour(LightYellow));
    layout->addWidget(label);
    layout->addWidget(panel);
    AddSelection(box);
    return panel;
}

void TForm1::ComboBoxYearSelect()
{
    // Read before clear(), which drops the index. With nothing chosen this is 0, which the range
    // check below turns into -1 again.
    const int week = ComboBoxWeekNo->currentIndex() + 1;
    ComboBoxWeekNo->clear();
    for (int number = 1; number <= IsoWeeks::WeeksIn(ComboBoxYear->currentText().toInt()); ++number)
        ComboBoxWeekNo->addItem(QString::number(number));
    // Week 51 stays chosen from 2026 to 2027, but week 53 does not, as 2027 has 52 weeks.
    ComboBoxWeekNo->setCurrentIndex(week >= 1 && week <= ComboBoxWeekNo->count() ? week - 1 : -1);
    ComboBoxWeekNoSelect();
}

void TForm1::ComboBoxWeekNoSelect()
{
    // Comes before the check of the week, so the old result also goes when no valid week is
    // chosen.
    ClearReport();
    m_monday = ComboBoxWeekNo->currentIndex() < 0
        ? std::nullopt
        : IsoWeeks::Monday(ComboBoxYear->currentText().toInt(), ComboBoxWeekNo->currentText().toInt());
    if (!m_monday) {
        // No week that exists: the panels show none rather than another week's dates.
        PanelStartDate->clear();
        PanelEndDate->clear();
        Office::DMDB->ShowMsg(QStringLiteral("Please select a week no!"));
        ComboBoxWeekNo->setFocus();
        return;
    }
    PanelStartDate->setText(QLocale().toString(*m_monday, QLocale::ShortFormat));
    // Six days after Monday is the week's Sunday: 14 December 2026 gives 20 December.
    PanelEndDate->setText(QLocale().toString(m_monday->addDays(6), QLocale::ShortFormat));
}

// Each call makes a new object on the form's grid. Its figures end with the call; only the texts
// written into the grid remain.
HourlySales TForm1::sales()
{
    return HourlySales(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

void TForm1::InitReportGrid()
{
    sales().InitReportGrid();
}

bool TForm1::ValidateSelection()
{
    // BuildReport() dereferences m_monday unchecked, so a run must stop here when there is none.
    if (!m_monday) {
        Office::DMDB->ShowMsg(QStringLiteral("Please select a week no!"));
        return false;
    }
    return true;
}

bool TForm1::BuildReport()
{
    // The member's names as stored, read by the ID; "ALL STAFF" is no member.
    const QString member = StaffCaption(QueryRunner(), Office::DMDB->DBQueryRemote1, ComboSelectedValue(ComboBoxStaff),
                                        QStringLiteral(", "));
    // "Jones, Tom=3" shows "Jones, Tom". For "ALL STAFF=0" no member is found, and the entry's own
    // name is shown.
    PanelStaff->setText(member.isEmpty() ? ComboSelectedName(ComboBoxStaff) : member);
    // 0 stands for all cashiers in HourlySales::Run(), and is also used when no entry is chosen.
    const int cashier = ComboBoxStaff->currentIndex() < 0 ? 0 : ComboSelectedValue(ComboBoxStaff).toInt();
    sales().Run(*m_monday, cashier, RadioGroup1->ItemIndex() == 1 ? HourlySales::Mode::Price : HourlySales::Mode::Quantity);
    return true;
}

void TForm1::LoadSelections()
{
    if (LoadStaffCombo(ComboBoxStaff, {QStringLiteral("ALL STAFF=0")}))
        ComboBoxStaff->setCurrentIndex(0);
    // Shows the captions and hour labels before the first run.
    InitReportGrid();
}

// PanelStaff was set by BuildReport(), so it names the staff of the run being printed. The grid
// and the heading texts must be in place before Preview().
void TForm1::PrintReport()
{
    HandOverRun(QuickReport1, Grid, QStringLiteral("Hourly Staff Sales Report"));
    QuickReport1.QRLabelStartDate->setText(PanelStartDate->text());
    QuickReport1.QRLabelEndDate->setText(PanelEndDate->text());
    QuickReport1.QRLabelStaff->setText(PanelStaff->text());
    QuickReport1.Preview(this);
}

CellLook TForm1::LookOf(int column, int row) const
{
    const QString text = Grid->cell(column, row);
    // Tested before the header case, so the caption in the top right corner is right-aligned like
    // the totals below it.
    const bool totals = row == Grid->rowCount() - 1 || column == HourlySales::TotalsColumn;
    CellLook look;
    const double value = text.toDouble();
    if (totals) {
        look.background = FixedYellow;
        look.alignment = Qt::AlignRight;
        if (CellIsNumber(text) && value < 0) {
            look.background = vclColour(255);
            look.pen = Qt::white;
        }
    } else if (row == 0 || column == 0) {
        look.background = FixedYellow;
    } else if (CellIsNumber(text)) {
        look.alignment = Qt::AlignRight;
        look.pen = Qt::white;
        look.background = value > 0 ? QColor(Qt::darkGreen) : vclColour(255);
        // Zero has just been given the colour of a negative figure, and is set apart here. An
        // empty cell reaches none of these branches and keeps the default look.
        if (value == 0) {
            look.background = FixedYellow;
            look.pen = QColor(128, 0, 0);  // maroon
        }
    }
    return look;
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text)
{
    DrawCellLook(painter, rect, text, LookOf(column, row), StringGrid1->font());
}

} // namespace Clockview
