/*
 * Drives the real window against a till folder made afresh for each test. Cycles are run by
 * calling Timer1Timer() directly instead of waiting for the timer, and the outcome is read from
 * the log entries, the timer, the strip's visibility and the terminateRequested signal. Without a
 * DBHost setting a cycle cannot reach the back office, which is the state tests start in;
 * withBackOffice() supplies one. Settings and databases must be in place before Start(), which
 * reads the setup.
 */
#include "distribution/tradepump/formtradepump.h"

#include "common/salestransfer/testing/salelinesamples.h"
#include "distribution/tradepump/tillfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

class FormTradepumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Made before any form, since the form finds its settings and log folder there. Only the
        // branch is set, so the back office stays unreachable by default.
        m_folder = std::make_unique<TillFolder>();
        m_folder->setSetting(QStringLiteral("Till"), QStringLiteral("TillBranchID"), QStringLiteral("1"));
    }

    // A till whose back office is an embedded database in a folder of the test.
    void withBackOffice()
    {
        const QString folder = m_folder->scratch(QStringLiteral("backoffice"));
        TillFolder::createEmbeddedBackOffice(folder);
        // DBHost takes a folder here, which is how the embedded database is named; call this
        // before the form's Start().
        m_folder->setSetting(QStringLiteral("Database"), QStringLiteral("DBHost"), folder);
        m_folder->createTillDatabase();
        m_folder->setIdle(true);
    }

    QString label(TFormTradepump &form, const char *name)
    {
        auto *widget = form.findChild<QLabel *>(QString::fromLatin1(name));
        // A label that was renamed or removed fails the comparison with a readable text instead of
        // crashing the test.
        return widget ? widget->text() : QStringLiteral("<missing>");
    }

    std::unique_ptr<TillFolder> m_folder;
};

} // namespace

TEST_F(FormTradepumpTest, EndsWithoutATraceWithoutSettingsOrInTraining)
{
    struct Case
    {
        const char *name;
        bool settingsFile;
        const char *training;
    };
    // The first case writes no setting at all, so Start() fails on reading the setup; the second
    // reads it and stops at the training flag.
    const Case cases[] = {{"no SetupPOS.ini", false, nullptr}, {"training", true, "1"}};
    for (const Case &example : cases) {
        SCOPED_TRACE(example.name);
        TillFolder folder;
        if (example.settingsFile)
            folder.setSetting(QStringLiteral("Till"), QStringLiteral("TillIsTrain"), QString::fromLatin1(example.training));
        TFormTradepump form;

        EXPECT_FALSE(form.Start());

        EXPECT_FALSE(form.Timer1().isActive());
        // Both places are checked, so a log folder made under the training data would be noticed
        // as well.
        EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("logs"))));
        EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("training/logs"))));
    }
}

TEST_F(FormTradepumpTest, StartsWithTheLogTheTimerAndTheStrip)
{
    // Given in seconds; the timer's interval below is the same delay in milliseconds, 12000.
    m_folder->setSetting(QStringLiteral("LiveStock"), QStringLiteral("LSDelay"), QStringLiteral("12"));
    TFormTradepump form;

    ASSERT_TRUE(form.Start());

    EXPECT_EQ(m_folder->logEntries(), QStringList{QStringLiteral("[=]Start Tradepump[=]")});
    EXPECT_TRUE(form.Timer1().isActive());
    EXPECT_EQ(form.Timer1().interval(), 12000);
    // No DBHost was set, and the panel says so instead of staying blank.
    EXPECT_EQ(label(form, "PanelServer"), QStringLiteral("NOT SET"));
    EXPECT_EQ(label(form, "Label9"), QStringLiteral("Connection to back office was lost"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("RETAIL SALES SYNC"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Start() places the strip without showing it, so the geometry can be tested on a hidden
    // window.
    EXPECT_EQ(form.geometry(), QRect(screen.left(), screen.top(), screen.width(), 73));
}

TEST_F(FormTradepumpTest, TheStripNeverTakesTheFocus)
{
    TFormTradepump form;
    ASSERT_TRUE(form.Start());

    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.testAttribute(Qt::WA_ShowWithoutActivating));

    // Stands in for the POS window that must keep the focus.
    QWidget pos;
    pos.show();
    pos.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pos));
    form.ShowBanner();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The offscreen platform activates every window it shows, whatever its flags; a real
    // window system honours them. What the strip controls is that nothing asks for the focus.
    ASSERT_TRUE(form.windowHandle());
    EXPECT_TRUE(form.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Takes the focus back after the first showing, so the steps below start from a known state.
    pos.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pos));

    // Tries three ways of taking the focus: a direct request, which Qt turns down for a window
    // with this flag, a click, and a second showing. The click goes to a plain label because the
    // exit picture would close the strip.
    form.windowHandle()->requestActivate();
    QTest::mouseClick(form.findChild<QLabel *>(QStringLiteral("Label9")), Qt::LeftButton);
    form.ShowBanner();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &pos);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormTradepumpTest, AStaleExitFlagIsRemovedAndTheProgramGoesOn)
{
    m_folder->createExitFlag();
    TFormTradepump form;

    ASSERT_TRUE(form.Start());

    EXPECT_FALSE(m_folder->exitFlagExists());
    // The start entry comes first because Start() opens the log before it looks for the flag.
    const QStringList expected = {QStringLiteral("[=]Start Tradepump[=]"), QStringLiteral("xExitTradepump.txt exists...")};
    EXPECT_EQ(m_folder->logEntries(), expected);
    EXPECT_TRUE(form.Timer1().isActive());
}

TEST_F(FormTradepumpTest, TheDaysLogIsAppendedTo)
{
    {
        // The block destroys the first form before the second starts. Destroying a form sends no
        // close event, so no stop entry stands between the two start entries.
        TFormTradepump first;
        ASSERT_TRUE(first.Start());
    }
    TFormTradepump second;
    ASSERT_TRUE(second.Start());

    ASSERT_EQ(m_folder->logFiles().size(), 1);
    const QStringList expected = {QStringLiteral("[=]Start Tradepump[=]"), QStringLiteral("[=]Start Tradepump[=]")};
    EXPECT_EQ(m_folder->logEntries(), expected);
}

TEST_F(FormTradepumpTest, TheStripShowsOnlyWhileTheBackOfficeCannotBeReached)
{
    TFormTradepump form;
    ASSERT_TRUE(form.Start());
    // Shown by hand beforehand; the connected form below gets the same, so there it is the cycle
    // that has to hide the strip.
    form.ShowBanner();

    form.Timer1Timer();  // DBHost not set
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Timer1().isActive());

    withBackOffice();
    // A new form is needed, since the first one started without a back office.
    TFormTradepump connected;
    ASSERT_TRUE(connected.Start());
    connected.ShowBanner();
    connected.Timer1Timer();
    EXPECT_FALSE(connected.isVisible());
    EXPECT_TRUE(connected.Timer1().isActive());
}

TEST_F(FormTradepumpTest, TheExitFlagEndsTheProgramAfterTheCycle)
{
    withBackOffice();
    {
        // The block ends this session before the form works on the same till database.
        DbSession till;
        till.connect(m_folder->tillDatabase());
        // One sale line is waiting, so the cycle has something to send.
        SaleLineSamples::addLine(till, QStringLiteral("TRANSACTIONSZREAD"), {QStringLiteral("010100000001"), 1, QString(), 1});
    }
    TFormTradepump form;
    ASSERT_TRUE(form.Start());
    QSignalSpy terminate(&form, &TFormTradepump::terminateRequested);
    // Created after Start(), which would have removed it as a leftover.
    m_folder->createExitFlag();

    form.Timer1Timer();

    EXPECT_EQ(terminate.count(), 1);
    EXPECT_FALSE(form.Timer1().isActive());
    EXPECT_FALSE(m_folder->exitFlagExists());
    const QStringList entries = m_folder->logEntries();
    // The flag was found inside the cycle, which still ran to its end. The file is gone by then,
    // so it is the remembered request that ends the program.
    EXPECT_EQ(entries.last(), QStringLiteral("FINISHED CYCLE"));
    // One entry only: the test after the cycle finds no file and logs nothing more.
    EXPECT_EQ(entries.count(QStringLiteral("xExitTradepump.txt exists...")), 1);
    // The stop entry is written by closeEvent(), which an exit by flag does not go through.
    EXPECT_FALSE(entries.contains(QStringLiteral("[=]Stop Tradepump[=]")));
}

TEST_F(FormTradepumpTest, TheExitFlagAtTheEndOfACycleEndsTheProgram)
{
    TFormTradepump form;
    ASSERT_TRUE(form.Start());
    QSignalSpy terminate(&form, &TFormTradepump::terminateRequested);
    m_folder->createExitFlag();

    form.Timer1Timer();  // back office not reachable: the exit test still runs

    EXPECT_EQ(terminate.count(), 1);
    EXPECT_FALSE(form.Timer1().isActive());
    EXPECT_FALSE(m_folder->exitFlagExists());
    // Here the flag's entry is the last one: no cycle end is logged after it, unlike in the test
    // above.
    EXPECT_EQ(m_folder->logEntries().last(), QStringLiteral("xExitTradepump.txt exists..."));
}

TEST_F(FormTradepumpTest, TheExitPictureClosesTheProgram)
{
    TFormTradepump form;
    ASSERT_TRUE(form.Start());
    form.ShowBanner();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QSignalSpy terminate(&form, &TFormTradepump::terminateRequested);

    // Sends a press and a release; the form's event filter acts on the release.
    QTest::mouseClick(form.findChild<QLabel *>(QStringLiteral("ImageExit")), Qt::LeftButton);

    EXPECT_EQ(terminate.count(), 1);
    EXPECT_FALSE(form.Timer1().isActive());
    EXPECT_FALSE(form.isVisible());
    // This entry tells a close by the user from an end by the exit flag.
    EXPECT_EQ(m_folder->logEntries().last(), QStringLiteral("[=]Stop Tradepump[=]"));
}

TEST_F(FormTradepumpTest, TheLostConnectionShowsOnlyOnceACycleCouldNotReachTheBackOffice)
{
    // Before the first cycle nothing was lost: a start, or a second start asking for the
    // strip, shows nothing.
    withBackOffice();
    TFormTradepump form;
    ASSERT_TRUE(form.Start());
    // The same call a second start leads to; it must do nothing while no cycle has failed.
    form.ShowBannerIfLost();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.ConnectionLost());

    form.Timer1Timer();
    form.ShowBannerIfLost();
    EXPECT_FALSE(form.isVisible());

    // The back office goes away: the next cycle shows the strip, and so does a second start.
    m_folder->setSetting(QStringLiteral("Database"), QStringLiteral("DBHost"), QString());
    // A new form begins with no lost connection, whatever the state of the back office, until its
    // own first cycle has run.
    TFormTradepump unreachable;
    ASSERT_TRUE(unreachable.Start());
    unreachable.ShowBannerIfLost();
    EXPECT_FALSE(unreachable.isVisible());
    unreachable.Timer1Timer();
    EXPECT_TRUE(unreachable.ConnectionLost());
    EXPECT_TRUE(unreachable.isVisible());
    // Hiding leaves the lost state as it was, so the next request shows the strip again without
    // another cycle.
    unreachable.HideBanner();
    unreachable.ShowBannerIfLost();
    EXPECT_TRUE(unreachable.isVisible());
}
