#include "reports/sales/dayclose/form1.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/storednames.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLocale>

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("Z Takings Report"), QStringLiteral("SpeedButton2"), parent)
{
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"),
                                    FirstDayOfWeek(QDate::currentDate()));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), QDate::currentDate());
    ComboBox1 = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("Branch:"));
    ComboBox2 = AddCombo(QStringLiteral("ComboBox2"), QStringLiteral("Till:"), 80);
    for (int till = 1; till <= 20; ++till)
        ComboBox2->addItem(QString::number(till));
    ComboBox2->addItem(QStringLiteral("99"));
    ComboBox2->setCurrentIndex(-1);
}

ZTakingsFilter TForm1::Filter() const
{
    return {DateTimePicker1->date(), DateTimePicker2->date(), ComboSelectedValue(ComboBox1).toInt(),
            ComboBox2->currentText().toInt()};
}

void TForm1::InitReportGrid()
{
    ZTakingsReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1).InitReportGrid();
}

bool TForm1::ValidateSelection()
{
    if (!CheckDateRange(DateTimePicker1->date(), DateTimePicker2->date(), QStringLiteral("Please select a Start Date which is before the End Date.")))
        return false;
    if (ComboBox1->currentIndex() < 0) {
        Office::DMDB->ShowMsg(QStringLiteral("Please select a branch."));
        return false;
    }
    return true;
}

bool TForm1::BuildReport()
{
    QuickReport1.NameLines.clear();
    ZTakingsReport report(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
    report.Run(Filter());
    QuickReport1.NameLines = report.nameLines();
    return true;
}

void TForm1::StorePrintTexts()
{
    StartDateText = QLocale().toString(DateTimePicker1->date(), QLocale::ShortFormat);
    EndDateText = QLocale().toString(DateTimePicker2->date(), QLocale::ShortFormat);
    m_branchName = StoredNames::branch(Office::DMDB->DBSessionRemote, ComboSelectedValue(ComboBox1));
    m_tillText = QStringLiteral(" - Till ") + ComboBox2->currentText();
    BranchText = m_branchName + m_tillText;
}

void TForm1::LoadSelections()
{
    LoadBranchCombo(ComboBox1, BranchQuery::Dayclose);
    InitReportGrid();
    ComboBox2->setCurrentIndex(0);
}

void TForm1::PrintReport()
{
    HandOverRun(QuickReport1, Grid, Title());
    QuickReport1.QRLabelStartDate->setText(StartDateText);
    QuickReport1.QRLabelEndDate->setText(EndDateText);
    // A long branch name is cut, never the till after it.
    QuickReport1.BranchText = FitKeepingFigures(QuickReport1.QRLabelBranchName, QString(), m_branchName, m_tillText);
    QuickReport1.Preview(this);
}
