#include "distribution/harvester/form1.h"

#include "distribution/harvester/formtills.h"
#include "distribution/harvester/quickreport1.h"
#include "distribution/harvester/testing/officefolder.h"
#include "office/framework/dmdb.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/files/inifile.h"
#include "platform/messages/messages.h"
#include "platform/report/reportdocument.h"
#include "platform/report/testing/pdftext.h"
#include "testsupport/qstringprinter.h"
#include "testsupport/programdata.h"
#include "platform/report/testing/pagecheck.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

#include <gtest/gtest.h>

namespace {

// A back office on an embedded database with the demo data, its settings in PROGRAMDATA, and
// Harvester's window on it; every message goes to the script.
class HarvesterFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        programData.emplace(folder.filePath("programdata"));
        settingsFolder = makeOfficeFolder(folder.path(), QStringLiteral(BRISKO_DEMO_FILE));
    }

    void TearDown() override
    {
        form.reset();
        dm.reset();
        programData.reset();
    }

    void start(const QStringList &arguments = {})
    {
        dm = std::make_unique<Office::TDMDB>();
        form = std::make_unique<Harvester::TForm1>(arguments);
        form->ProgramsFolder = QStringLiteral(BRISKO_PROGRAMS_FOLDER);
    }

    void writeTills(const QByteArray &content)
    {
        QFile file(settingsFolder + "harvester/Tills.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString tillRoot(const QString &name)
    {
        const QString root = folder.filePath("tills/" + name);
        QDir().mkpath(root + "/Images");
        QDir().mkpath(root + "/HARVESTER");
        return root + "/";
    }

    QTemporaryDir folder;
    std::optional<ScopedProgramData> programData;
    QString settingsFolder;
    ScriptedMessages script{true};
    std::unique_ptr<Office::TDMDB> dm;
    std::unique_ptr<Harvester::TForm1> form;
};

TEST(HarvesterCommandLine, TaskInAnyCaseAndAnyPlaceRunsUnattended)
{
    EXPECT_TRUE(Harvester::TForm1::IsTaskRun({"task"}));
    EXPECT_TRUE(Harvester::TForm1::IsTaskRun({"x", "TASK"}));
    EXPECT_TRUE(Harvester::TForm1::IsTaskRun({"Task"}));
    EXPECT_FALSE(Harvester::TForm1::IsTaskRun({"tasks"}));
    EXPECT_FALSE(Harvester::TForm1::IsTaskRun({}));
}

TEST_F(HarvesterFormTest, WithoutASignedOnUserTheRunIsByTheScheduledTask)
{
    start();
    ASSERT_TRUE(form->ConnectAndIdentifyUser());
    EXPECT_EQ(dm->UserName, "Scheduled Task");
    EXPECT_EQ(dm->UserID, "0");
}

TEST_F(HarvesterFormTest, RemoteUseIsRefused)
{
    IniFile(settingsFolder + "SetupMUBO.ini").writeBool("Database", "DBUseInternet", true);
    start();
    EXPECT_FALSE(form->ConnectAndIdentifyUser());
    EXPECT_TRUE(script.sawText("Sorry, you cannot perform data polling from a remote location, without using VPN."));
}

TEST_F(HarvesterFormTest, TheImagesNameThemselvesUnderTheMouse)
{
    start();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(form->ButtonPoll, &enter);
    EXPECT_EQ(form->PanelMessage->text(), "Start Polling");
    QApplication::sendEvent(form->ButtonMTills, &enter);
    EXPECT_EQ(form->PanelMessage->text(), "Manage Tills");
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &move);
    EXPECT_EQ(form->PanelMessage->text(), "");
}

// As a real mouse moves over the window: the move events go to the window and Qt delivers them
// to the widget under the mouse, which passes them up to its parents.
TEST_F(HarvesterFormTest, TheHoverLineNamesThePictureAsTheMouseMovesOverTheWindow)
{
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const auto centreOf = [&](QWidget *widget) { return widget->mapTo(form.get(), widget->rect().center()); };
    const struct {
        QWidget *picture;
        const char *name;
    } pictures[] = {{form->ButtonMTills, "Manage Tills"}, {form->ButtonPoll, "Start Polling"}, {form->ButtonPrint, "Print Log"}};
    for (const auto &picture : pictures) {
        QTest::mouseMove(form.get(), centreOf(picture.picture) - QPoint(10, 10));
        QTest::mouseMove(form.get(), centreOf(picture.picture));
        EXPECT_EQ(form->PanelMessage->text(), picture.name);
    }
    // Off the pictures, on the shape that holds them and on the line itself, the line is empty.
    QWidget *shape = form->ButtonPoll->parentWidget();
    QTest::mouseMove(form.get(), shape->mapTo(form.get(), QPoint(shape->width() / 2, shape->height() - 5)));
    EXPECT_EQ(form->PanelMessage->text(), "");
    QTest::mouseMove(form.get(), centreOf(form->ButtonPoll));
    EXPECT_EQ(form->PanelMessage->text(), "Start Polling");
    QTest::mouseMove(form.get(), centreOf(form->PanelMessage));
    EXPECT_EQ(form->PanelMessage->text(), "");
}

// The line is the one under the hint line, above the pictures, across the window.
TEST_F(HarvesterFormTest, TheHoverLineIsUnderTheHintLineAboveThePictures)
{
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect hint(form->Panel617->mapTo(form.get(), QPoint()), form->Panel617->size());
    const QRect line(form->PanelMessage->mapTo(form.get(), QPoint()), form->PanelMessage->size());
    const QRect pictures(form->ButtonMTills->mapTo(form.get(), QPoint()), form->ButtonMTills->size());
    EXPECT_GE(line.top(), hint.bottom());
    EXPECT_LE(line.bottom(), pictures.top());
    EXPECT_TRUE(form->PanelMessage->isVisible());
}

TEST_F(HarvesterFormTest, NoTickedTillOnlyAsks)
{
    writeTills("TILL1=/nowhere/\r\n");
    start();
    form->ButtonPollClick();
    EXPECT_EQ(script.texts(), QStringList{"Please select at least one Till."});
    EXPECT_EQ(form->ListBoxLog->count(), 0);
    form->ButtonPrintClick();
    EXPECT_TRUE(script.sawText("Log File is Empty!"));
}

TEST_F(HarvesterFormTest, TillsAreManagedInTheDialogAndSavedOnOk)
{
    writeTills("TILL1=/srv/one/\r\n");
    start();
    script.handleNextDialog([](QDialog &dialog) {
        auto &tills = static_cast<TFormTills &>(dialog);
        tills.EditTillName->setText("TILL3");
        tills.EditTillNameExit();  // leaving the name fills in the default share
        EXPECT_EQ(tills.EditTillDir->text(), "/mnt/tills/TILL3/briskoPOS/");
        tills.SpeedButtonAddClick();
        tills.EditTillName->setText("till1");
        tills.EditTillDir->setText("/srv/other/");
        tills.SpeedButtonAddClick();  // refused: the name is taken
        return int(QDialog::Accepted);
    });
    form->ButtonMTillsClick();
    EXPECT_TRUE(script.sawText("Sorry, there is already a till with the same name."));
    EXPECT_TRUE(script.sawText("Tills were saved successfully!"));
    ASSERT_EQ(form->CheckListBox1->count(), 2);
    EXPECT_EQ(form->CheckListBox1->item(1)->text(), "TILL3=/mnt/tills/TILL3/briskoPOS/");
    EXPECT_EQ(form->CheckListBox1->item(1)->checkState(), Qt::Unchecked);

    // Cancel changes nothing.
    script.handleNextDialog([](QDialog &dialog) {
        static_cast<TFormTills &>(dialog).SpeedButtonClearAllClick();
        return int(QDialog::Rejected);
    });
    form->ButtonMTillsClick();
    EXPECT_EQ(form->CheckListBox1->count(), 2);
}

TEST_F(HarvesterFormTest, ARunFromTheWindowServesTheTickedTillsAndPrintsItsLog)
{
    const QString root = tillRoot("TILL1");
    writeTills(("TILL1=" + root + "\r\nTILL2=" + tillRoot("TILL2") + "\r\n").toUtf8());
    start();
    ASSERT_TRUE(form->ConnectAndIdentifyUser());
    form->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    script.answerNext(true);
    form->ButtonPollClick();

    EXPECT_TRUE(script.sawText("Are you sure you want to update the tills?"));
    EXPECT_TRUE(script.sawText("Finished Polling Data!  Found: 0 Error(s)!"));
    EXPECT_EQ(form->PanelErrors->text(), "0");
    EXPECT_TRUE(QFile::exists(root + "HARVESTER/updateok.txt"));
    EXPECT_FALSE(QFile::exists(folder.filePath("tills/TILL2/HARVESTER/updateok.txt")));
    EXPECT_TRUE(form->isEnabled());
    ASSERT_GT(form->ListBoxLog->count(), 10);
    EXPECT_EQ(form->ListBoxLog->currentRow(), form->ListBoxLog->count() - 1);

    // The printed log: one line per log line, its date, time and entry in their columns.
    Harvester::TQuickReport1 report;
    report.SetLog(form->RunLog());
    report.QRLabelTitle->setText("Data Poll Log by: Scheduled Task");
    const ReportDocument document = report.layout();
    QStringList printed;
    for (const ReportPage &page : document.pages())
        for (const ReportItem &item : page.items)
            printed.append(item.text);
    EXPECT_TRUE(printed.contains("Data Poll Log by: Scheduled Task"));
    EXPECT_TRUE(printed.contains("ENTRY:"));
    EXPECT_TRUE(printed.contains("Started Data Polling by: Scheduled Task"));
    EXPECT_TRUE(printed.contains(form->RunLog().first().left(10)));
    EXPECT_TRUE(printed.contains("Finished Polling Data To: TILL1"));
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/harvester-log.pdf");
    ASSERT_TRUE(writeCheckedPdf(report, pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("DATE: TIME: ENTRY:")) << text.toStdString();
    EXPECT_TRUE(text.contains("Compressing polling data..."));

    // The preview opens through the dialog seam.
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintClick();
    EXPECT_EQ(script.dialogsAsked().size(), 1);
}

} // namespace
