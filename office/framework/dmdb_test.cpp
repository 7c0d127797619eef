#include "office/framework/dmdb.h"

#include "core/formats.h"
#include "office/framework/programlauncher.h"
#include "office/framework/testing/privateappdata.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

const QRegularExpression timeStamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

QString dataFolder()
{
    return Paths::commonAppDataFolder() + QStringLiteral("/Quorlan/BriskoBO/");
}

QString todaysLog(const QString &program)
{
    return dataFolder() + QStringLiteral("bologs/%1/%2 %1.log").arg(program, Formats::dateText(QDate::currentDate()));
}

QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Time stamps are replaced by "<time>" so lines can be compared whole.
QStringList withoutTimes(QStringList lines)
{
    for (QString &line : lines) {
        if (timeStamp.match(line).hasMatch())
            line = QStringLiteral("<time>");
    }
    return lines;
}

} // namespace

TEST(DataModule, StartUpWithoutSettingsShowsOneBoxAndKeepsTheDefaultsWithoutALog)
{
    PrivateAppData appData;
    ScriptedMessages messages;
    Office::TDMDB dm(Office::TDMDB::BriskoBackOffice);
    dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Buyline"));
    dm.WriteLog(QStringLiteral("before start-up"), true);

    EXPECT_FALSE(dm.StartUp());

    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().at(0).text, QStringLiteral("Error: There are no settings available."));
    EXPECT_EQ(messages.requests().at(0).caption, QStringLiteral("Brisko Back Office"));
    EXPECT_EQ(messages.requests().at(0).kind, MessageKind::Error);
    EXPECT_FALSE(dm.LogEnabled());
    EXPECT_EQ(dm.ProgramName, QStringLiteral("Buyline"));
    EXPECT_EQ(dm.Settings->DBHost, QStringLiteral("localhost"));
    EXPECT_EQ(dm.Settings->DBName, QStringLiteral("DATARETAIL"));
    EXPECT_FALSE(QDir(dataFolder() + QStringLiteral("bologs")).exists());
}

TEST(DataModule, LogFileOpensAndClosesWithTheProgramFile)
{
    PrivateAppData appData;
    appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
    const QString log = todaysLog(QStringLiteral("Buyline"));
    {
        ScriptedMessages messages;
        Office::TDMDB dm;
        EXPECT_EQ(Office::DMDB, &dm);
        dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Buyline.exe"));
        ASSERT_TRUE(dm.StartUp());
        EXPECT_TRUE(messages.requests().isEmpty());
        EXPECT_EQ(dm.LogFileName(), log);
        for (const char *folder : {"bologs", "bologs/Buyline", "harvester", "labels"})
            EXPECT_TRUE(QDir(dataFolder() + QLatin1String(folder)).exists()) << folder;

        dm.WriteLog(QStringLiteral("abc"), true);
        dm.WriteLog(QStringLiteral("plain"), false);
        dm.LogException(QStringLiteral("table is locked"));
        dm.LogException(QStringLiteral("bad value"), QStringLiteral("TForm1::Save"));
        EXPECT_EQ(dm.LastError(), QStringLiteral("bad value"));
    }
    EXPECT_EQ(Office::DMDB, nullptr);
    const QStringList lines = logLines(log);
    EXPECT_TRUE(timeStamp.match(lines.value(1)).hasMatch());
    EXPECT_EQ(withoutTimes(lines),
              (QStringList{"[=]program started[=]", "<time>", "Buyline.exe", "<time>", "abc", "plain", "", "<time>",
                           "table is locked", "", "TForm1::Save", "<time>", "bad value", "", "[=]program stopped[=]",
                           "<time>", "Buyline.exe", ""}));
}

TEST(DataModule, TwoRunsOfADayShareOneFile)
{
    PrivateAppData appData;
    appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
    for (int run = 0; run < 2; ++run) {
        Office::TDMDB dm;
        dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Payview"));
        ASSERT_TRUE(dm.StartUp());
    }
    EXPECT_EQ(logLines(todaysLog(QStringLiteral("Payview"))).count(QStringLiteral("[=]program started[=]")), 2);
}

TEST(DataModule, MessagesAreLoggedAndGoThroughTheMessageSeam)
{
    PrivateAppData appData;
    appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
    ScriptedMessages messages;
    messages.answerNext(true);
    Office::TDMDB dm(Office::TDMDB::GlimraMultiClient);
    dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Taxbands"));
    ASSERT_TRUE(dm.StartUp());

    dm.ShowMsg(QStringLiteral("Saved."));
    EXPECT_TRUE(dm.ConfirmMsg(QStringLiteral("Delete this rate?")));
    EXPECT_FALSE(dm.ConfirmMsg(QStringLiteral("Delete that rate?")));
    EXPECT_EQ(dm.MsgBox(QStringLiteral("Could not open."), Office::TDMDB::MsgBoxIcon::Error), Office::TDMDB::IdOk);

    ASSERT_EQ(messages.requests().size(), 4);
    EXPECT_TRUE(messages.requests().at(0).caption.isEmpty()) << "the program's own message box";
    EXPECT_EQ(messages.requests().at(3).caption, QStringLiteral("Glimra Multi Client"));
    const QStringList lines = withoutTimes(logLines(todaysLog(QStringLiteral("Taxbands"))));
    EXPECT_EQ(lines.mid(3), (QStringList{"<time>", "Saved.", "<time>", "Delete this rate?", "<time>", "Delete that rate?"}))
        << "the system box is not logged";
}

TEST(DataModule, FolderThatCannotBeMadeStopsTheFolderSequence)
{
    PrivateAppData appData;
    appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
    QDir().mkpath(dataFolder());
    QFile blocker(dataFolder() + QStringLiteral("harvester"));  // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedMessages messages;
    Office::TDMDB dm;
    dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Itembook"));
    EXPECT_TRUE(dm.StartUp());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Could not create directory: \n") + dataFolder() + QStringLiteral("harvester/")});
    EXPECT_FALSE(QDir(dataFolder() + QStringLiteral("labels")).exists());
    EXPECT_TRUE(dm.LogEnabled());
}

TEST(DataModule, AfterPostRecordMasksPasswords)
{
    PrivateAppData appData;
    appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
    Office::TDMDB dm;
    dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Backwing"));
    ASSERT_TRUE(dm.StartUp());
    QSqlRecord record;
    for (const char *name : {"ID", "USERNAME", "PASSWORD"})
        record.append(QSqlField(QLatin1String(name), QMetaType(QMetaType::QString)));
    record.setValue(0, 7);
    record.setValue(1, QStringLiteral("ANNA"));
    record.setValue(2, QStringLiteral("1111"));
    dm.LogAfterPost(record, QStringLiteral("STAFF"));

    const QStringList lines = withoutTimes(logLines(todaysLog(QStringLiteral("Backwing"))));
    EXPECT_EQ(lines.mid(3), (QStringList{"", "[x]after post: STAFF[=]", "ID=7", "USERNAME=ANNA", "PASSWORD=********", "<time>",
                                         "[=]------end------[=]"}));
}

TEST(DataModule, RunProgramGoesThroughTheLauncher)
{
    ScriptedLauncher launcher({QStringLiteral("Intakebay")});
    Office::TDMDB dm;
    EXPECT_TRUE(dm.RunProgram(QStringLiteral("Intakebay 000123"), dm.ExePath, false));
    EXPECT_FALSE(dm.RunProgram(QStringLiteral("Missing"), QStringLiteral("0"), true));
    ASSERT_EQ(launcher.starts().size(), 2);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Intakebay 000123"));
    EXPECT_EQ(launcher.starts().at(0).workingFolder, Paths::programsFolder() + u'/');
    EXPECT_FALSE(launcher.starts().at(1).started);
}

TEST(DataModule, ContrastTextColour)
{
    const int black = 0;
    const int white = 0xFFFFFF;
    EXPECT_EQ(Office::TDMDB::ContrastTextColour(0x00FFFF), black);                  // yellow: 1785
    EXPECT_EQ(Office::TDMDB::ContrastTextColour(0xFF0000), white);                  // blue: 255
    EXPECT_EQ(Office::TDMDB::ContrastTextColour(200 | (100 << 8) | (124 << 16)), black);  // exactly 1024
    EXPECT_EQ(Office::TDMDB::ContrastTextColour(200 | (100 << 8) | (123 << 16)), white);  // 1023
}

TEST(DataModule, FileVersion)
{
    Office::TDMDB dm;
    EXPECT_EQ(dm.GetFileVersion(QStringLiteral("/nonexistent/Other"), true), QStringLiteral("v"));
    EXPECT_EQ(dm.GetFileVersion(QStringLiteral("/nonexistent/Other"), false), QString());
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    EXPECT_EQ(dm.GetFileVersion(QCoreApplication::applicationFilePath(), true), QStringLiteral("v1.2.0.0"));
    QCoreApplication::setApplicationVersion(QString());
}

TEST(DataModule, LoadPictureOnlyWithPicturesOnAndAReadableFile)
{
    PrivateAppData appData;
    appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
    Office::TDMDB dm;
    dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Itembook"));
    ASSERT_TRUE(dm.StartUp());
    const QString good = dataFolder() + QStringLiteral("Logo.jpg");
    QImage(20, 10, QImage::Format_RGB32).save(good, "JPG");
    const QString bad = dataFolder() + QStringLiteral("Broken.jpg");
    QFile broken(bad);
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    broken.close();

    QLabel image;
    EXPECT_FALSE(dm.LoadPicture(nullptr, good));
    dm.Settings->LOUseImages = false;
    EXPECT_FALSE(dm.LoadPicture(&image, good));
    EXPECT_TRUE(image.isHidden());

    dm.Settings->LOUseImages = true;
    EXPECT_TRUE(dm.LoadPicture(&image, dataFolder() + QStringLiteral("LOGO.JPG"))) << "names ignore case";
    EXPECT_FALSE(image.isHidden());
    EXPECT_FALSE(dm.LoadPicture(&image, dataFolder() + QStringLiteral("none.jpg")));
    EXPECT_TRUE(image.isHidden());
    EXPECT_FALSE(dm.LoadPicture(&image, bad));
    EXPECT_TRUE(dm.LastError().contains(QStringLiteral("Broken.jpg")));
}
