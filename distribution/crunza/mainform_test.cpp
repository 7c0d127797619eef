#include "distribution/crunza/mainform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class CrunzaWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        source = temp.filePath("TempDB");
        archive = temp.filePath("harvester.zip");
        ASSERT_TRUE(QDir().mkpath(source));
        for (const char *table : {"COMPANY", "STAFF"}) {
            QFile file(source + "/" + table + ".tbl");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(table).repeated(500));
        }
    }

    QTemporaryDir temp;
    QString source;
    QString archive;
};

TEST_F(CrunzaWindowTest, TheWindowShowsThePathsAndFinishesWithFullBars)
{
    TMainForm form(CrunzaCommandLine::parse({"a", source, archive}));
    EXPECT_EQ(form.windowTitle(), "Crunza");
    EXPECT_EQ(form.size(), QSize(465, 113));
    auto *labelSrc = form.findChild<QLabel *>("LabelSrc");
    auto *all = form.findChild<QProgressBar *>("ProgressBarAll");
    auto *file = form.findChild<QProgressBar *>("ProgressBarFile");
    ASSERT_TRUE(labelSrc && all && file);
    EXPECT_TRUE(labelSrc->text().isEmpty());
    EXPECT_EQ(all->value(), 0);

    QSignalSpy finished(&form, &TMainForm::finished);
    form.show();
    EXPECT_EQ(labelSrc->toolTip(), source);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.first().first().toInt(), CrunzaRun::ExitSucceeded);
    EXPECT_EQ(form.exitCode(), CrunzaRun::ExitSucceeded);
    EXPECT_EQ(all->value(), 100);
    EXPECT_EQ(file->value(), 100);
    EXPECT_EQ(form.findChild<QLabel *>("LabelFile")->text(), "STAFF.tbl");
    EXPECT_TRUE(QFile::exists(archive));
}

TEST_F(CrunzaWindowTest, ALongPathIsShortenedInTheMiddle)
{
    const QString longFolder = source + "/" + QString("a_long_folder_name/").repeated(20) + "END";
    TMainForm form(CrunzaCommandLine::parse({"X", longFolder, archive}));
    form.show();
    const QString shown = form.findChild<QLabel *>("LabelSrc")->text();
    EXPECT_LT(shown.size(), longFolder.size());
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(longFolder.left(5)));
    EXPECT_TRUE(shown.endsWith("END"));
    form.close();
}

TEST_F(CrunzaWindowTest, ClosingTheWindowBeforeTheRunCountsAsFailure)
{
    TMainForm form(CrunzaCommandLine::parse({"a", source, archive}));
    form.show();
    form.close();
    EXPECT_FALSE(form.hasRun());
    EXPECT_EQ(form.exitCode(), CrunzaRun::ExitFailed);
    EXPECT_FALSE(QFile::exists(archive));
}

} // namespace
