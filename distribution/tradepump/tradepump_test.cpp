// Tradepump as the till runs it: a program of its own beside POS.

#include "common/salestransfer/testing/salelinesamples.h"
#include "distribution/tradepump/formtradepump.h"
#include "distribution/tradepump/tillfolder.h"
#include "platform/db/dbsession.h"
#include "platform/process/singleinstance.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString Shirt = QStringLiteral("1000012301");
const int ProgramWaitMs = 60000;

void startTradepump(QProcess &process)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(TRADEPUMP_PATH), QStringList());
}

int backOfficeLines(const DbConnectionSettings &backOffice)
{
    DbSession session;
    session.connect(backOffice);
    return SaleLineSamples::rowCount(session, QStringLiteral("TRANSACTIONS"));
}

// One sale as POS saves it: its lines in one transaction of the till's database.
void saveSale(DbSession &till, int number, int lines)
{
    const QString transactionNo = QStringLiteral("0101%1").arg(number, 8, 10, QLatin1Char('0'));
    till.begin();
    for (int item = 1; item <= lines; ++item)
        SaleLineSamples::addLine(till, QStringLiteral("TRANSACTIONSZREAD"), {transactionNo, item, Shirt, 1});
    till.commit();
}

} // namespace

TEST(Tradepump, CopiesTheSalesOfATillThatKeepsSellingAndEndsOnTheExitFlag)
{
    TillFolder folder;
    const QString backOfficeFolder = folder.scratch(QStringLiteral("backoffice"));
    const DbConnectionSettings backOffice = TillFolder::createEmbeddedBackOffice(backOfficeFolder);
    {
        DbSession session;
        session.connect(backOffice);
        SaleLineSamples::addBranch(session, 1, QStringLiteral("HIGH STREET"));
        SaleLineSamples::addStock(session, Shirt, 1, 1000);
    }
    folder.setSetting(QStringLiteral("Till"), QStringLiteral("TillBranchID"), QStringLiteral("1"));
    folder.setSetting(QStringLiteral("Database"), QStringLiteral("DBHost"), backOfficeFolder);
    folder.setSetting(QStringLiteral("LiveStock"), QStringLiteral("LSDelay"), QStringLiteral("5"));
    folder.createTillDatabase();
    folder.setIdle(true);

    QProcess tradepump;
    startTradepump(tradepump);
    ASSERT_TRUE(tradepump.waitForStarted(ProgramWaitMs));

    // POS keeps selling until a cycle has copied lines while it was doing so.
    DbSession till;
    till.connect(folder.tillDatabase());
    int sales = 0;
    QElapsedTimer clock;
    clock.start();
    while (backOfficeLines(backOffice) == 0 && clock.elapsed() < ProgramWaitMs) {
        saveSale(till, ++sales, 2);
        QTest::qWait(100);
    }
    ASSERT_GT(backOfficeLines(backOffice), 0);
    saveSale(till, ++sales, 2);
    const int lines = 2 * sales;
    // Every line copied and logged: a batch's log is written just after its commit.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return backOfficeLines(backOffice) == lines
                && folder.logEntries().filter(QStringLiteral("SAVED Transaction No: ")).size() == lines;
        },
        ProgramWaitMs));

    folder.createExitFlag();
    ASSERT_TRUE(tradepump.waitForFinished(ProgramWaitMs));
    EXPECT_EQ(tradepump.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tradepump.exitCode(), 0);
    EXPECT_FALSE(folder.exitFlagExists());

    EXPECT_EQ(backOfficeLines(backOffice), lines);
    DbSession session;
    session.connect(backOffice);
    EXPECT_EQ(SaleLineSamples::stock(session, Shirt, 1), QVariant(qint64(1000 - lines)));
    const QStringList entries = folder.logEntries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), QStringLiteral("[=]Start Tradepump[=]"));
    EXPECT_EQ(entries.last(), QStringLiteral("xExitTradepump.txt exists..."));
    EXPECT_EQ(entries.filter(QStringLiteral("SAVED Transaction No: ")).size(), lines);
    EXPECT_TRUE(entries.filter(QStringLiteral("ERROR")).isEmpty()) << entries.join(u'\n').toStdString();
}

TEST(Tradepump, ASecondStartAsksTheRunningOneToShowAndEnds)
{
    TillFolder folder;
    folder.setSetting(QStringLiteral("Till"), QStringLiteral("TillBranchID"), QStringLiteral("1"));
    SingleInstance running(TFormTradepump::InstanceKey(), TFormTradepump::InstanceFolder());
    ASSERT_TRUE(running.isFirstInstance());
    QSignalSpy shown(&running, &SingleInstance::showRequested);

    QProcess second;
    startTradepump(second);
    ASSERT_TRUE(second.waitForStarted(ProgramWaitMs));
    ASSERT_TRUE(shown.wait(ProgramWaitMs));
    // The spy's event loop may have seen the program end already: waitForFinished then says false.
    ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(ProgramWaitMs));

    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("logs"))));
}

TEST(Tradepump, DoesNotRunInTraining)
{
    TillFolder folder;
    folder.setSetting(QStringLiteral("Till"), QStringLiteral("TillIsTrain"), QStringLiteral("1"));

    QProcess tradepump;
    startTradepump(tradepump);
    ASSERT_TRUE(tradepump.waitForFinished(ProgramWaitMs));

    EXPECT_EQ(tradepump.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("logs"))));
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("training/logs"))));
}
