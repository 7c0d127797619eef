#include "office/launcher/insightdeck/reportlist.h"

#include "office/framework/programlauncher.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(ReportList, ReadsPairsAndKeepsOnlyBareProgramsThatExist)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        QList<ReportEntry> expected;
        bool error;
    };
    const QList<Case> cases = {
        {"Pairs", "Z Takings Report\nDayclose\nTenders Report\nPayview\n",
         {{"Z Takings Report", "Dayclose"}, {"Tenders Report", "Payview"}}, false},
        {"CrLf", "Z Takings Report\r\nDayclose\r\nTenders Report\r\nPayview\r\n",
         {{"Z Takings Report", "Dayclose"}, {"Tenders Report", "Payview"}}, false},
        {"NoLastLineEnd", "Z Takings Report\nDayclose", {{"Z Takings Report", "Dayclose"}}, false},
        {"OddLastLine", "Z Takings Report\nDayclose\nTenders Report\n", {{"Z Takings Report", "Dayclose"}}, true},
        {"TitlesUntrimmed", "  Z Takings Report \nDayclose\n", {{"  Z Takings Report ", "Dayclose"}}, false},
        {"MissingProgram", "Gone\nGonereport\nTenders Report\nPayview\n", {{"Tenders Report", "Payview"}}, false},
        {"ExeNameOfAProgram", "Tenders Report\nPayview.exe\n", {{"Tenders Report", "Payview.exe"}}, false},
        {"NotBare",
         "A\n../Dayclose\nB\n/usr/bin/Dayclose\nC\nsub\\Dayclose\nD\nDayclose -x\nE\n\nF\n Dayclose\n",
         {}, false},
        {"Empty", "", {}, false},
    };
    QTemporaryDir dir;
    const ScriptedLauncher launcher({"Dayclose", "Payview"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("SalesReports.txt");
        writeFile(path, c.text);
        QString error;
        const ReportList list = ReportList::read(path, launcher, &error);
        EXPECT_EQ(list.entries(), c.expected);
        EXPECT_EQ(!error.isEmpty(), c.error) << error.toStdString();
    }
}

TEST(ReportList, AMissingFileIsAnEmptyList)
{
    QString error;
    const ScriptedLauncher launcher({"Dayclose"});
    EXPECT_TRUE(ReportList::read("/no/such/folder/POSReports.txt", launcher, &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
}

TEST(ReportList, SavesEveryLineWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("FavouriteReports.txt");
    writeFile(path, "Old\nOldreport\n");
    ReportList list;
    list.append({"Z Takings Report", "Dayclose"});
    list.append({"Z Takings Report", "Dayclose"});
    QString error;
    ASSERT_TRUE(list.save(path, &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), "Z Takings Report\r\nDayclose\r\nZ Takings Report\r\nDayclose\r\n");
    EXPECT_FALSE(ReportList().save(dir.filePath("no/such/folder/FavouriteReports.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The installed category lists: every report program once, each a bare name.
TEST(ReportList, TheInstalledListsNameTheReportProgramsOnce)
{
    const QStringList programs = {"Dayclose",   "Payview",     "Drawercheck",    "Grossview",     "Aisleview",
                                  "Groupview",  "Taxtally",    "Clockview",      "Crewtally",     "Crewtrend",
                                  "Journalview", "Tokenview",  "Refundview",     "Manualkeyview", "Markdownview",
                                  "Cashoutview", "Draweropenview", "Vendorscore", "Flowrate",     "Shelfworth",
                                  "Itemtally",  "Marginmix",   "Bestworst",      "Heapwatch",     "Itemstand",
                                  "Marginlist", "Staleseek",   "Buydigest",      "Restockadvisor"};
    ASSERT_EQ(programs.size(), 29);
    const ScriptedLauncher launcher(programs);
    QStringList listed;
    const QDir folder(INSIGHTDECK_REPORTS_DIR);
    for (const QString &file : folder.entryList({"*Reports.txt"}, QDir::Files)) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        const ReportList list = ReportList::read(folder.filePath(file), launcher, &error);
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(list.lines().size(), QString::fromLatin1(readFile(folder.filePath(file))).split('\n', Qt::SkipEmptyParts).size());
        for (const ReportEntry &entry : list.entries())
            listed.append(entry.program);
    }
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(programs.begin(), programs.end()));
    EXPECT_EQ(listed.size(), 29);
}

} // namespace
