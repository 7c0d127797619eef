#include "common/dialogs/waitclass.h"

#include "common/dialogs/formloading.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include "testsupport/formparts.h"

namespace {

void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Indexes of the panels that do not show the resting colour, left to right.
QList<int> paintedPanels(const TFormLoading &form)
{
    QList<int> painted;
    for (int i = 0; i < TFormLoading::PanelCount; ++i) {
        if (form.PanelColour(i) != TFormLoading::RestingColour)
            painted.append(i);
    }
    return painted;
}

} // namespace

// Showing the text lets pending messages run, so one tick of the 1 ms timer may slip in while
// the text is painted; the checks below hold either way.
TEST(WaitClass, SecondShowReusesTheWindowAndReplacesTheText)
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Connecting"));
    QPointer<TFormLoading> first = wait.Window();
    ASSERT_TRUE(first);
    first->Timer1->stop();  // the bar is stepped by hand below
    first->ResetPanels();
    first->Timer1Timer();
    first->Timer1Timer();
    ASSERT_EQ(paintedPanels(*first), (QList<int>{0, 1}));

    wait.Show(QStringLiteral("Loading company details"));
    first->Timer1->stop();

    EXPECT_EQ(wait.Window(), first.data());
    EXPECT_EQ(part<QLabel>(*first, "PanelMsg")->text(), QStringLiteral("Loading company details"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Loading company details"));
    EXPECT_EQ(paintedPanels(*first).mid(0, 2), (QList<int>{0, 1}))
        << "without a reset the bar goes on where it was";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Timer1->interval(), 1);
}

TEST(WaitClass, TheWindowIsCentredOnTheWindowTheUserWorksIn)
{
    QWidget owner;
    owner.setGeometry(40, 30, 900, 500);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    ASSERT_TRUE(wait.Window());
    wait.Window()->Timer1->stop();
    const QPoint offset = wait.Window()->frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST(WaitClass, ShowWithResetPutsTheBarBackToRest)
{
    TWaitClass wait;
    wait.Show(QStringLiteral("One"));
    TFormLoading *form = wait.Window();
    form->Timer1->stop();
    form->ResetPanels();
    for (int tick = 0; tick < 5; ++tick)
        form->Timer1Timer();
    ASSERT_EQ(paintedPanels(*form).size(), 5);

    wait.Show(QStringLiteral("Two"), true);
    form->Timer1->stop();
    const QList<int> painted = paintedPanels(*form);
    EXPECT_TRUE(painted.isEmpty() || painted == QList<int>{0});
    EXPECT_LE(form->Step(), 0);
}

TEST(WaitClass, CloseWithoutWindowDoesNothingAndShowAfterCloseMakesANewWindow)
{
    TWaitClass wait;
    wait.Close();
    EXPECT_EQ(wait.Window(), nullptr);

    wait.Show(QStringLiteral("First"));
    QPointer<TFormLoading> first = wait.Window();
    wait.Close();
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(wait.Window(), nullptr);

    wait.Show(QStringLiteral("Second"));
    EXPECT_NE(wait.Window(), nullptr);
    EXPECT_EQ(part<QLabel>(*wait.Window(), "PanelMsg")->text(), QStringLiteral("Second"));
}

TEST(WaitClass, HolderEndClosesTheWindowWhenTheWorkThrows)
{
    QPointer<TFormLoading> window;
    try {
        TWaitClass wait;
        wait.Show(QStringLiteral("Working"));
        window = wait.Window();
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error &) {
    }
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Timer1->isActive());
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST(FormLoading, NewWindowStartsItsFirstCycleAtTheSecondPanel)
{
    TFormLoading form;
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 25);
    EXPECT_EQ(form.Panels.size(), 11);
    EXPECT_EQ(form.Panels.first()->objectName(), QStringLiteral("Panel00"));
    EXPECT_EQ(form.Panels.last()->objectName(), QStringLiteral("Panel10"));
    EXPECT_TRUE(paintedPanels(form).isEmpty());

    form.Timer1Timer();
    EXPECT_EQ(paintedPanels(form), QList<int>{1});
}

TEST(FormLoading, ACycleFillsElevenPanelsLeftToRightThenRests)
{
    TFormLoading form;
    form.ResetPanels();
    for (int tick = 0; tick < TFormLoading::PanelCount; ++tick) {
        form.Timer1Timer();
        EXPECT_EQ(paintedPanels(form).size(), tick + 1) << "tick " << tick;
        EXPECT_NE(form.PanelColour(tick), TFormLoading::RestingColour) << "tick " << tick;
    }
    form.Timer1Timer();  // the twelfth tick of the cycle
    EXPECT_TRUE(paintedPanels(form).isEmpty());
    EXPECT_EQ(form.Step(), -1);

    form.Timer1Timer();
    EXPECT_EQ(paintedPanels(form), QList<int>{0});
}

TEST(FormLoading, RandomColourStaysWithinSixteenBits)
{
    for (int i = 0; i < 50; ++i) {
        const int colour = TFormLoading::RandomColour();
        EXPECT_GE(colour, 0);
        EXPECT_LT(colour, 65536);
    }
}

TEST(FormLoading, ClosingStopsTheTimer)
{
    TFormLoading form;
    form.ShowText(QStringLiteral("Busy"), false);
    EXPECT_TRUE(form.Timer1->isActive());
    form.close();
    EXPECT_FALSE(form.Timer1->isActive());
}
