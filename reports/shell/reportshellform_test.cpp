#include "reports/shell/reportshellform.h"

#include "core/money.h"
#include "common/dialogs/formloading.h"
#include "office/framework/formhelpers.h"
#include "office/framework/officeapplication.h"
#include "platform/messages/messages.h"
#include "reports/shell/testing/reportdatabasetest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A small report on the shell: the lines of one branch in a date range.
class SampleReport : public ReportShellForm
{
public:
    SampleReport() : ReportShellForm(QStringLiteral("Sample Report"))
    {
        DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"),
                                        FirstDayOfWeek(QDate::currentDate()));
        DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), QDate::currentDate());
        ComboBox1 = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("Branch:"));
        SpeedButtonClearBranch = AddClearButton(QStringLiteral("SpeedButtonClearBranch"), ComboBox1);
        RadioGroup1 = AddRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Order By:"),
                                    {QStringLiteral("Ascending by Date"), QStringLiteral("Descending by Date")});
        PanelTotal = AddTotalPanel(QStringLiteral("PanelTotal"), QStringLiteral("Total Sales:"));
    }

    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
    QComboBox *ComboBox1;
    QToolButton *SpeedButtonClearBranch;
    ReportRadioGroup *RadioGroup1;
    QLabel *PanelTotal;
    QString table = QStringLiteral("TRANSACTIONS");
    QString selectionTable;  // a table the selection reads, when set
    int printed = 0;

protected:
    void InitReportGrid() override
    {
        Grid->clearCells();
        Grid->setColCount(2);
        Grid->setRowCount(2);
        Grid->setColumnWidth(0, 350);
        Grid->setColumnWidth(1, 100);
        PanelTotal->setText(QStringLiteral("0.00"));
    }
    bool ValidateSelection() override
    {
        if (!selectionTable.isEmpty())
            RunReportQuery(QStringLiteral("SELECT * FROM ") + selectionTable, {}, Office::DMDB->DBQueryRemote2);
        if (DateTimePicker1->date() > DateTimePicker2->date()) {
            Office::DMDB->ShowMsg(QStringLiteral("Please select a Start Date which is before the End Date."));
            return false;
        }
        if (ComboBox1->currentIndex() < 0) {
            Office::DMDB->ShowMsg(QStringLiteral("Please select a branch."));
            return false;
        }
        return true;
    }
    bool BuildReport() override
    {
        DbQuery &query = Office::DMDB->DBQueryRemote1;
        RunReportQuery(QStringLiteral("SELECT DESCRIPTION, TOTAL_PRICE FROM %1 WHERE DATE BETWEEN :START AND :END "
                                      "AND BRANCH_ID = :BRANCH ORDER BY ID").arg(table),
                       {{QStringLiteral("START"), DateTimePicker1->date()},
                        {QStringLiteral("END"), DateTimePicker2->date()},
                        {QStringLiteral("BRANCH"), ComboSelectedValue(ComboBox1).toInt()}},
                       query);
        Money total;
        for (; !query.eof(); query.next()) {
            Grid->appendRow({query.text(QStringLiteral("DESCRIPTION")), query.money(QStringLiteral("TOTAL_PRICE")).toText()});
            total += query.money(QStringLiteral("TOTAL_PRICE"));
        }
        PanelTotal->setText(total.toText());
        return true;
    }
    void LoadSelections() override
    {
        LoadBranchCombo(ComboBox1, BranchQuery::Dayclose);
        InitReportGrid();
    }
    void PrintReport() override { ++printed; }
};

class ReportShell : public ReportDatabaseTest
{
protected:
    void SetUp() override
    {
        ReportDatabaseTest::SetUp();
        addBranch(2, QStringLiteral("Uptown"));
        addBranch(1, QStringLiteral("Harbour"));
        line(1, "Shirt", "20.00", QDate(2026, 12, 14), 1);
        line(2, "Tie", "7.50", QDate(2026, 12, 15), 1);
        line(3, "Scarf", "9.00", QDate(2026, 12, 15), 2);
    }

    void line(int item, const char *description, const char *amount, const QDate &date, int branch)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, DESCRIPTION, "
                                                 "TOTAL_PRICE, DATE, BRANCH_ID, POS_ID) VALUES (:NO, :ITEM, :DESCRIPTION, "
                                                 ":AMOUNT, :DATE, :BRANCH, 1)"));
        insert.bindValue(QStringLiteral("NO"), QStringLiteral("010100000001"));
        insert.bindValue(QStringLiteral("ITEM"), item);
        insert.bindValue(QStringLiteral("DESCRIPTION"), QString::fromLatin1(description));
        insert.bindValue(QStringLiteral("AMOUNT"), Money::fromText(QString::fromLatin1(amount)));
        insert.bindValue(QStringLiteral("DATE"), date);
        insert.bindValue(QStringLiteral("BRANCH"), branch);
        insert.exec();
    }

    // A form that has been shown: connected, user checked, branches loaded.
    std::unique_ptr<SampleReport> shownForm()
    {
        auto form = std::make_unique<SampleReport>();
        form->FormShow();
        form->DateTimePicker1->setDate(QDate(2026, 12, 14));
        form->DateTimePicker2->setDate(QDate(2026, 12, 15));
        return form;
    }

    static QStringList rows(const ReportGrid &grid)
    {
        QStringList result;
        for (int row = 0; row < grid.rowCount(); ++row)
            result << grid.row(row).join(QLatin1Char('|'));
        return result;
    }

    static bool busyWindowOpen()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFormLoading *>(widget) && widget->isVisible())
                return true;
        }
        return false;
    }
};

TEST_P(ReportShell, StartsWithDefaultsAndLoadsTheBranchesInNameOrder)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(SampleReport::FirstDayOfWeek(QDate(2026, 12, 17)), QDate(2026, 12, 14));  // a Thursday
    EXPECT_EQ(SampleReport::FirstDayOfWeek(QDate(2026, 12, 14)), QDate(2026, 12, 14));
    EXPECT_EQ(SampleReport().DateTimePicker1->date(), SampleReport::FirstDayOfWeek(QDate::currentDate()));
    ASSERT_EQ(form->ComboBox1->count(), 2);
    EXPECT_EQ(form->ComboBox1->itemText(0), QStringLiteral("Harbour=1"));
    EXPECT_EQ(form->ComboBox1->itemText(1), QStringLiteral("Uptown=2"));
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(form->Title(), QStringLiteral("Sample Report"));
}

TEST_P(ReportShell, TheTotalPanelsLieWhollyInsideTheFootOfTheWindow)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->resize(1024, 768);
    form->show();
    QApplication::processEvents();
    ASSERT_GT(form->Panel2->height(), 0);
    const QRect foot = form->Panel2->rect();
    const QList<QLabel *> panels = form->Panel2->findChildren<QLabel *>();
    ASSERT_EQ(panels.size(), 2);  // the caption and the value
    for (QLabel *panel : panels)
        EXPECT_TRUE(foot.contains(QRect(panel->mapTo(form->Panel2, QPoint(0, 0)), panel->size())))
            << panel->objectName().toStdString();
    EXPECT_LE(form->Panel2->geometry().bottom(), form->rect().bottom());
}

TEST_P(ReportShell, SelectionChecksRefuseTheRunAndKeepTheLastResult)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(0);
    form->RunReport();
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList before = rows(*form->Grid);

    struct Case
    {
        const char *name;
        QDate start;
        QDate end;
        int branch;
        QString message;
    };
    const Case cases[] = {
        {"StartAfterEnd", QDate(2026, 12, 16), QDate(2026, 12, 15), 0,
         "Please select a Start Date which is before the End Date."},
        {"NoBranch", QDate(2026, 12, 14), QDate(2026, 12, 15), -1, "Please select a branch."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        form->DateTimePicker1->setDate(c.start);
        form->DateTimePicker2->setDate(c.end);
        form->ComboBox1->setCurrentIndex(c.branch);
        form->RunReport();
        EXPECT_EQ(script.texts(), QStringList{c.message});
        EXPECT_TRUE(form->ReportHasRun());
        EXPECT_EQ(rows(*form->Grid), before);
    }
}

TEST_P(ReportShell, OneDayRunsAndASecondRunReplacesTheFirst)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(0);  // Harbour
    form->RunReport();
    EXPECT_EQ(rows(*form->Grid), (QStringList{"|", "Shirt|20.00", "Tie|7.50", "|"}));
    EXPECT_EQ(form->PanelTotal->text(), QStringLiteral("27.50"));
    EXPECT_TRUE(form->isEnabled());

    form->ComboBox1->setCurrentIndex(1);  // Uptown, one day
    form->DateTimePicker1->setDate(QDate(2026, 12, 15));
    form->RunReport();
    EXPECT_EQ(rows(*form->Grid), (QStringList{"|", "Scarf|9.00", "|"}));
    EXPECT_EQ(form->PanelTotal->text(), QStringLiteral("9.00"));
    EXPECT_TRUE(form->ReportHasRun());
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_FALSE(busyWindowOpen());
}

TEST_P(ReportShell, AFailedQueryEndsTheRunWithTheGridHiddenAndTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(0);
    form->RunReport();
    ASSERT_TRUE(form->ReportHasRun());

    form->table = QStringLiteral("NO_SUCH_TABLE");
    form->RunReport();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(busyWindowOpen());
    EXPECT_EQ(rows(*form->Grid), (QStringList{"|", "|"}));  // no half-built result kept
    EXPECT_EQ(form->PanelTotal->text(), QStringLiteral("0.00"));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
    EXPECT_TRUE(script.texts().first().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive));

    // Nothing to print after a failed run.
    script.clear();
    form->PrintClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
    EXPECT_EQ(form->printed, 0);
}

TEST_P(ReportShell, AFailedQueryOfTheSelectionTakesTheFailedRunPath)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(0);
    form->RunReport();
    ASSERT_TRUE(form->ReportHasRun());

    form->selectionTable = QStringLiteral("NO_SUCH_LIST");
    form->RunReport();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(rows(*form->Grid), (QStringList{"|", "|"}));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

TEST_P(ReportShell, ClearEmptiesTheComboAndTheRadioGroupKeepsItsChoice)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(1);
    form->SpeedButtonClearBranch->click();
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->SpeedButtonClearBranch->text(), QStringLiteral("Clear"));
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    form->RadioGroup1->SetItemIndex(1);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
}

TEST_P(ReportShell, PrintBeforeARunShowsTheNotRunMessage)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->PrintClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
    EXPECT_EQ(form->printed, 0);
    form->ComboBox1->setCurrentIndex(0);
    form->RunReport();
    form->PrintClick();
    EXPECT_EQ(form->printed, 1);
}

TEST_P(ReportShell, HoverShowsTheActivePrintImageAndEscapeCloses)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->show();
    form->ButtonPrintMouseMove();
    EXPECT_EQ(form->PrintImages->currentWidget(), form->ButtonPrintOn);
    EXPECT_EQ(form->PanelMessage->text(), QStringLiteral("Print"));
    form->Panel1MouseMove();
    EXPECT_EQ(form->PrintImages->currentWidget(), form->ButtonPrint);
    EXPECT_EQ(form->PanelMessage->text(), QString());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_P(ReportShell, NoBranchesEndsTheProgram)
{
    execute(QStringLiteral("DELETE FROM BRANCHES"));
    ScriptedMessages script;
    auto form = shownForm();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().first().text, QStringLiteral("There is no Branches!"));
    EXPECT_EQ(form->ComboBox1->count(), 0);
    EXPECT_TRUE(OfficeProgramEnding());
}

INSTANTIATE_DATABASE_TEST(ReportShell);

} // namespace
