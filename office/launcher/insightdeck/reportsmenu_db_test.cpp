#include "office/launcher/insightdeck/insightdeckform.h"
#include "office/launcher/insightdeck/reportsmenu.h"

#include "office/framework/dmdb.h"
#include "office/framework/programlauncher.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "platform/db/testing/databasetest.h"
#include "platform/messages/messages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

using Category = ReportsMenu::Category;


QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Seven sales reports and three stock reports in the programs' folder; a manager holds both
// report rights, a clerk only "Other Reports".
class Insightdeck : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
        execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Other Reports')");
        execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Favourite Reports')");
        execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('CLERK', 'Other Reports')");
        QDir(programs.path()).mkpath("reports");
        QByteArray sales;
        for (int i = 1; i <= 7; ++i)
            sales += QStringLiteral("Report %1\r\nReport%1\r\n").arg(i).toLatin1();
        writeReports("SalesReports.txt", sales);
        writeReports("StockReports.txt", "Report 1\nReport1\nReport 2\nReport2\nReport 3\nReport3\n");

        dataModule = std::make_unique<TestDMDB>(settings(), "/opt/brisko/bin/Insightdeck");
        ASSERT_TRUE(dataModule->ConnectRemoteDB());
        dataModule->ExePath = programs.path() + "/";
        form = std::make_unique<::Insightdeck::TForm1>();
        dataModule->SecurityLevel = "MANAGER";
    }

    void TearDown() override
    {
        form.reset();
        dataModule.reset();
        SchemaDatabaseTest::TearDown();
    }

    void writeReports(const QString &name, const QByteArray &bytes)
    {
        QFile file(programs.filePath("reports/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString tile(int row, int column) const
    {
        const QTableWidgetItem *item = form->StringGrid1->item(row, column);
        return item ? item->text() : QString();
    }

    QString favouritesFile() const { return appData.dataFolder() + "FavouriteReports.txt"; }

    void writeFavourites(const QByteArray &bytes) const { appData.writeFile("FavouriteReports.txt", bytes); }

    void select(int row, int column) { form->StringGrid1->setCurrentCell(row, column); }

    PrivateAppData appData;
    QTemporaryDir programs;
    ScriptedLauncher launcher{{"Report1", "Report2", "Report3", "Report4", "Report5", "Report6", "Report7"}};
    std::unique_ptr<TestDMDB> dataModule;
    std::unique_ptr<::Insightdeck::TForm1> form;
};

TEST_P(Insightdeck, TilesFillThreeToARowWithAnEmptyRowAfterAFullOne)
{
    struct Case
    {
        Category category;
        int rows;
        QStringList lastRow;
    };
    for (const Case &c : {Case{Category::Sales, 3, {"Report 7", "", ""}}, Case{Category::Stock, 2, {"", "", ""}}}) {
        SCOPED_TRACE(ReportsMenu::info(c.category).listFile.toStdString());
        ScriptedMessages messages;
        form->CategoryClick(c.category);
        EXPECT_FALSE(form->StringGrid1->isHidden());
        EXPECT_EQ(form->StringGrid1->rowCount(), c.rows);
        EXPECT_EQ(tile(0, 0), "Report 1");
        EXPECT_EQ(tile(0, 2), "Report 3");
        EXPECT_EQ(QStringList({tile(c.rows - 1, 0), tile(c.rows - 1, 1), tile(c.rows - 1, 2)}), c.lastRow);
        EXPECT_EQ(form->StringGrid1->currentRow(), 0);
        EXPECT_EQ(form->StringGrid1->currentColumn(), 0);
        EXPECT_EQ(form->PanelMessage->text(), ReportsMenu::info(c.category).clickTitle);
        EXPECT_TRUE(messages.requests().isEmpty());
    }
    form->CategoryClick(Category::Orders);  // no list file
    EXPECT_TRUE(form->StringGrid1->isHidden());
    EXPECT_EQ(form->PanelMessage->text(), "Order Reports");
}

TEST_P(Insightdeck, ARefusedRightLeavesTheShownListAsItWas)
{
    form->CategoryClick(Category::Sales);
    dataModule->SecurityLevel = "CLERK";
    ScriptedMessages messages;
    form->CategoryClick(Category::Favourites);
    EXPECT_TRUE(messages.sawText("Sorry, you do not have enough permission to view these reports."));
    EXPECT_EQ(form->Menu().ShownCategory(), Category::Sales);
    EXPECT_EQ(form->StringGrid1->rowCount(), 3);
    EXPECT_EQ(form->PanelMessage->text(), "Sales Reports");
}

TEST_P(Insightdeck, ADoubleClickStartsOneProgramWithoutArgumentsOrWait)
{
    form->CategoryClick(Category::Sales);
    select(1, 1);
    form->StringGrid1DblClick();
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().first().how, ScriptedLauncher::How::Open);
    EXPECT_EQ(launcher.starts().first().commandLine, "Report5");
    EXPECT_FALSE(launcher.starts().first().wait);
    select(2, 2);  // empty tile
    form->StringGrid1DblClick();
    EXPECT_EQ(launcher.starts().size(), 1);
}

TEST_P(Insightdeck, AddingKeepsTheStoredFavouritesAndShowsThem)
{
    writeFavourites("Report 7\r\nReport7\r\nGone\r\nGonereport\r\n");
    form->CategoryClick(Category::Stock);
    ScriptedMessages messages;
    select(0, 1);
    form->PMFAddToFavouritesClick();
    select(0, 1);  // the same report again, from the favourites now shown
    form->PMFAddToFavouritesClick();
    EXPECT_EQ(readFile(favouritesFile()), "Report 7\r\nReport7\r\nReport 2\r\nReport2\r\nReport 2\r\nReport2\r\n");
    EXPECT_EQ(form->Menu().ShownCategory(), Category::Favourites);
    EXPECT_EQ(form->PanelMessage->text(), "Favourite Reports");
    EXPECT_EQ(tile(0, 1), "Report 2");
    EXPECT_EQ(tile(0, 2), "Report 2");
    EXPECT_TRUE(messages.requests().isEmpty());

    form->CategoryClick(Category::Stock);
    select(1, 2);  // empty
    form->PMFAddToFavouritesClick();
    EXPECT_TRUE(messages.sawText("Please select a seport."));
}

TEST_P(Insightdeck, AddingWithoutTheFavouritesRightStillSaves)
{
    dataModule->SecurityLevel = "CLERK";
    form->CategoryClick(Category::Sales);
    ScriptedMessages messages;
    select(0, 0);
    form->PMFAddToFavouritesClick();
    EXPECT_EQ(readFile(favouritesFile()), "Report 1\r\nReport1\r\n");
    EXPECT_TRUE(messages.sawText("Sorry, you do not have enough permission to view these reports."));
    EXPECT_EQ(form->Menu().ShownCategory(), Category::Sales);
}

TEST_P(Insightdeck, DeletingAsksTwiceAndRemovesTheTilesEntry)
{
    QByteArray six;
    for (int i = 1; i <= 6; ++i)
        six += QStringLiteral("Report %1\r\nReport%1\r\n").arg(i).toLatin1();
    writeFavourites(six);
    form->CategoryClick(Category::Favourites);
    form->PopupMenu1Popup();
    EXPECT_TRUE(form->PMFDeleteFromFavourites->isEnabled());

    struct Case
    {
        const char *name;
        bool first;
        bool second;
        int entriesLeft;
    };
    for (const Case &c : {Case{"NoFirst", false, true, 6}, Case{"NoSecond", true, false, 6}, Case{"Yes", true, true, 5}}) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        messages.answerNext(c.first);
        messages.answerNext(c.second);
        select(1, 2);
        form->PMFDeleteFromFavouritesClick();
        EXPECT_TRUE(messages.sawText("Are you sure you want to delete the selected report from your favourite reports?"));
        EXPECT_EQ(messages.sawText("Are you REALLY sure you want to delete the selected report from your favourite reports?"),
                  c.first);
        EXPECT_EQ(form->Menu().Favourites().size(), c.entriesLeft);
    }
    EXPECT_FALSE(readFile(favouritesFile()).contains("Report6"));
    EXPECT_TRUE(readFile(favouritesFile()).contains("Report5"));

    ScriptedMessages messages;
    select(2, 0);
    form->PMFDeleteFromFavouritesClick();
    EXPECT_TRUE(messages.sawText("Please select a report"));
}

TEST_P(Insightdeck, EmptyingAsksTwiceAndHidesTheGrid)
{
    writeFavourites("Report 1\r\nReport1\r\n");
    form->CategoryClick(Category::Sales);
    form->PopupMenu1Popup();
    EXPECT_TRUE(form->PMFAddToFavourites->isEnabled());
    EXPECT_FALSE(form->PMFEmptyFavourites->isEnabled());
    EXPECT_FALSE(form->PMFDeleteFromFavourites->isEnabled());

    form->CategoryClick(Category::Favourites);
    {
        ScriptedMessages messages;
        messages.answerNext(true);
        messages.answerNext(false);
        form->PMFEmptyFavouritesClick();
        EXPECT_EQ(form->Menu().Favourites().size(), 1);
    }
    {
        ScriptedMessages messages(true);
        form->PMFEmptyFavouritesClick();
        EXPECT_TRUE(messages.sawText("Are you sure you want to delete all your favourite reports?"));
        EXPECT_TRUE(messages.sawText("Are you REALLY sure you want to delete all your favourite reports?"));
    }
    EXPECT_TRUE(form->Menu().Favourites().isEmpty());
    EXPECT_EQ(readFile(favouritesFile()), "");
    EXPECT_TRUE(form->StringGrid1->isHidden());

    ScriptedMessages messages(true);
    form->PMFEmptyFavouritesClick();
    EXPECT_TRUE(messages.sawText("There are no Favourite Reports!!"));
}

// A file-size limit makes every write fail, also for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_P(Insightdeck, AFailedSaveKeepsTheOldFavourites)
{
    const QByteArray old = "Report 1\r\nReport1\r\n";
    writeFavourites(old);
    form->CategoryClick(Category::Sales);
    ScriptedMessages messages;
    select(2, 0);
    {
        FileSizeLimit limit(4);
        form->PMFAddToFavouritesClick();
    }
    EXPECT_EQ(readFile(favouritesFile()), old);
    EXPECT_EQ(messages.requests().size(), 1);  // the error's message
    EXPECT_EQ(form->Menu().Favourites().size(), 1);  // shown as the file holds them
    EXPECT_EQ(tile(0, 0), "Report 1");
    EXPECT_TRUE(QDir(appData.dataFolder()).entryList({"FavouriteReports.txt.*"}, QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_DATABASE_TEST(Insightdeck);

} // namespace
