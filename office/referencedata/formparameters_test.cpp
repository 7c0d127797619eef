#include "office/referencedata/formparameters.h"

#include "office/framework/programlauncher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

TEST(ParametersMenu, OffersTheEditorsPresentAndWaitsForEach)
{
    ScriptedLauncher launcher(QStringList{"Categories", "Suppliers", "Firmprofile", "Reasons"});
    TFormParameters menu;
    QStringList captions;
    for (QPushButton *button : menu.Buttons())
        captions.append(button->text());
    EXPECT_EQ(captions, (QStringList{"Suppliers", "Categories", "Reasons", "Company Details"}));
    for (QPushButton *button : menu.Buttons())
        button->click();
    ASSERT_EQ(launcher.starts().size(), 4);
    QStringList started;
    for (const ScriptedLauncher::Start &start : launcher.starts()) {
        EXPECT_EQ(start.how, ScriptedLauncher::How::Run);
        EXPECT_TRUE(start.wait);
        EXPECT_TRUE(start.started);
        started.append(start.commandLine);
    }
    EXPECT_EQ(started, (QStringList{"Suppliers", "Categories", "Reasons", "Firmprofile"}));
}

TEST(ParametersMenu, EveryButtonSaysWhatItDoesWhenTheMouseIsOverIt)
{
    ScriptedLauncher launcher(QStringList{"Taxbands", "Suppliers"});
    TFormParameters menu;
    QList<QPushButton *> buttons = menu.Buttons();
    buttons.append(menu.CloseButton);
    const QStringList expected{"Click here to open Suppliers", "Click here to open VAT Rates", "Click here to close Parameters"};
    ASSERT_EQ(buttons.size(), expected.size());
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons.at(i)->toolTip(), expected.at(i));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(buttons.at(i), &enter);
        EXPECT_EQ(menu.PanelMessage->text(), expected.at(i));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(buttons.at(i), &leave);
        EXPECT_TRUE(menu.PanelMessage->text().isEmpty());
    }
}

TEST(ParametersMenu, ListsEveryListEditorAndFirmprofile)
{
    QStringList programs;
    for (const TFormParameters::Editor &editor : TFormParameters::Editors())
        programs.append(editor.program);
    EXPECT_EQ(programs, (QStringList{"Suppliers", "Categories", "Departments", "Marques", "Taxbands", "Fixedcuts", "Plasticlist",
                                     "Reasons", "Firmprofile"}));
}

TEST(ParametersMenu, CloseButtonEndsTheMenuWithoutAWindowManager)
{
    ScriptedLauncher launcher(QStringList{"Categories"});
    TFormParameters menu;
    menu.show();
    ASSERT_TRUE(menu.isVisible());
    ASSERT_NE(menu.CloseButton, nullptr);
    EXPECT_EQ(menu.CloseButton->text(), QStringLiteral("Close"));
    EXPECT_FALSE(menu.Buttons().contains(menu.CloseButton));  // not an editor
    menu.CloseButton->click();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(launcher.starts().isEmpty());
}
