#include "office/launcher/backwing/backwingmenu.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(BackwingMenu, EveryButtonHasItsOwnPlaceAndName)
{
    QSet<QString> names;
    QSet<QPair<int, int>> places;
    for (const BackwingMenu::Button &button : BackwingMenu::buttons()) {
        EXPECT_FALSE(names.contains(button.name)) << button.name.toStdString();
        names.insert(button.name);
        const QPair<int, int> place{int(button.page), button.place};
        EXPECT_FALSE(places.contains(place)) << button.name.toStdString();
        places.insert(place);
        EXPECT_GE(button.place, 1);
        EXPECT_LE(button.place, button.page == BackwingMenu::Page::Stock ? 6 : 5) << button.name.toStdString();
    }
    EXPECT_EQ(names.size(), 23);
}

TEST(BackwingMenu, ProgramButtonsNameABareProgramAndOnlyDataPollSkipsTheRight)
{
    for (const BackwingMenu::Button &button : BackwingMenu::buttons()) {
        const bool startsAProgram = button.start == BackwingMenu::Start::Run || button.start == BackwingMenu::Start::Open;
        EXPECT_EQ(startsAProgram, !button.program.isEmpty()) << button.name.toStdString();
        EXPECT_FALSE(button.program.contains(u'/') || button.program.contains(u'.')) << button.name.toStdString();
        const bool checksNoRight = button.right.isEmpty();
        const bool mayCheckNone = !startsAProgram || button.name == QStringLiteral("ButtonToolsHarvester");
        EXPECT_EQ(checksNoRight, mayCheckNone) << button.name.toStdString();
        EXPECT_TRUE(!button.wait || button.start == BackwingMenu::Start::Run) << "only a run is waited for";
    }
}

TEST(BackwingMenu, FindByName)
{
    ASSERT_NE(BackwingMenu::find(QStringLiteral("ButtonParamReceipt")), nullptr);
    EXPECT_EQ(BackwingMenu::find(QStringLiteral("ButtonParamReceipt"))->program, QStringLiteral("Bannerline"));
    EXPECT_EQ(BackwingMenu::find(QStringLiteral("ButtonNone")), nullptr);
}
