#include "office/launcher/backwing/backwingmenu.h"

#include "office/framework/programrights.h"
#include "testsupport/qstringprinter.h"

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

// A program that changes data checks at its start the very right its button checks, so a program
// started directly is held to the same rule as one started from the menu. The list editors are
// started by the Parameters program, behind the Parameters button and its right.
TEST(BackwingMenu, EveryProgramThatChangesDataChecksTheRightOfItsButtonAtStart)
{
    const BackwingMenu::Button *parameters = BackwingMenu::find(QStringLiteral("ButtonParamAll"));
    ASSERT_NE(parameters, nullptr);
    const QStringList listEditors = {"Categories", "Marques",     "Taxbands",  "Fixedcuts", "Plasticlist",
                                     "Reasons",    "Departments", "Suppliers", "Firmprofile"};
    struct Case
    {
        QString program;
        QString button;  // empty: started by the Parameters program
    };
    const QList<Case> cases = {
        {"Bannerline", "ButtonParamReceipt"}, {"Itembook", "ButtonProdFile"},      {"Tagsmith", "ButtonProdTickPrint"},
        {"Costdial", "ButtonProdPriceMan"},   {"Buyline", "ButtonStockOrders"},    {"Intakebay", "ButtonStockBookIn"},
        {"Sendback", "ButtonStockReturns"},   {"Helpdesk", "ButtonToolsSupMan"},
    };
    QStringList covered;
    for (const Case &c : cases) {
        const BackwingMenu::Button *button = BackwingMenu::find(c.button);
        ASSERT_NE(button, nullptr) << c.button.toStdString();
        EXPECT_EQ(button->program, c.program);
        EXPECT_EQ(ProgramRights::of(c.program), button->right) << c.program.toStdString();
        covered.append(c.program);
    }
    for (const QString &editor : listEditors) {
        EXPECT_EQ(ProgramRights::of(editor), parameters->right) << editor.toStdString();
        covered.append(editor);
    }
    // Every program of the rights table is one of these.
    for (const ProgramRights::Program &program : ProgramRights::all())
        EXPECT_TRUE(covered.contains(program.name)) << program.name.toStdString();
    EXPECT_EQ(ProgramRights::all().size(), covered.size());
    // Programs that change nothing check no right of their own.
    for (const char *reader : {"Insightdeck", "Harvester", "Parameters"})
        EXPECT_TRUE(ProgramRights::of(QString::fromLatin1(reader)).isEmpty()) << reader;
}
