#include "till/foundation/formsimplelist.h"

#include "till/foundation/dmhws.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include "testsupport/formparts.h"

namespace {

struct Picked
{
    bool ok;
    QString value;
    QString name;
    QString text;
};

Picked pick(const QStringList &items, const std::function<void(TFormSimpleList &)> &script)
{
    TDMHWS hws;
    ScriptedMessages messages;
    TFormSimpleList form(hws);
    form.SetTitle("Reason");
    form.Items() = items;
    messages.handleNextDialog([&](QDialog &) {
        script(form);
        return form.result();
    });
    const bool ok = form.Execute();
    return {ok, form.GetSelectedValue(), form.GetSelectedName(), form.GetSelectedText()};
}

TEST(TouchList, PagesByNineAndStopsAtTheEnds)
{
    QStringList items;
    for (int i = 0; i < 25; ++i)
        items << QStringLiteral("REASON %1=%2").arg(i).arg(i + 100);
    QList<int> rows;
    const Picked picked = pick(items, [&](TFormSimpleList &form) {
        rows << part<QListWidget>(form, "ListBoxS")->currentRow();
        for (QAbstractButton *button : {part<QAbstractButton>(form, "ButtonDown"), part<QAbstractButton>(form, "ButtonDown"), part<QAbstractButton>(form, "ButtonDown"), part<QAbstractButton>(form, "ButtonUp")}) {
            button->click();
            rows << part<QListWidget>(form, "ListBoxS")->currentRow();
        }
        part<QAbstractButton>(form, "ButtonYes")->click();
    });
    EXPECT_EQ(rows, QList<int>({0, 9, 18, 24, 15}));
    EXPECT_TRUE(picked.ok);
    EXPECT_EQ(picked.text, "REASON 15=115");
    EXPECT_EQ(picked.name, "REASON 15");
    EXPECT_EQ(picked.value, "115");
}

TEST(TouchList, ChoosingFromAnEmptyListGivesNothing)
{
    const Picked picked = pick({}, [](TFormSimpleList &form) {
        part<QAbstractButton>(form, "ButtonDown")->click();
        part<QAbstractButton>(form, "ButtonYes")->click();
    });
    EXPECT_TRUE(picked.ok);
    EXPECT_EQ(picked.value, "");
    EXPECT_EQ(picked.name, "");
    EXPECT_EQ(picked.text, "");
}

TEST(TouchList, ALineWithoutEqualsHasNoName)
{
    const Picked picked = pick({QStringLiteral("NO REASON GIVEN")}, [](TFormSimpleList &form) { part<QAbstractButton>(form, "ButtonYes")->click(); });
    EXPECT_TRUE(picked.ok);
    EXPECT_EQ(picked.text, "NO REASON GIVEN");
    EXPECT_EQ(picked.name, "");
}

TEST(TouchList, SameNamesAreToldApartByTheirId)
{
    const Picked picked = pick({"DAMAGED=3", "DAMAGED=7"}, [](TFormSimpleList &form) {
        part<QListWidget>(form, "ListBoxS")->setCurrentRow(1);
        part<QAbstractButton>(form, "ButtonYes")->click();
    });
    EXPECT_EQ(picked.value, "7");
    EXPECT_EQ(picked.name, "DAMAGED");
}

TEST(TouchList, NoAndCloseCancel)
{
    EXPECT_FALSE(pick({"A=1"}, [](TFormSimpleList &form) { part<QAbstractButton>(form, "ButtonNo")->click(); }).ok);
    EXPECT_FALSE(pick({"A=1"}, [](TFormSimpleList &form) { part<QAbstractButton>(form, "ButtonClose")->click(); }).ok);
}

TEST(TouchList, TitleAndMinusMarker)
{
    TDMHWS hws;
    TFormSimpleList form(hws);
    EXPECT_TRUE(part<QLabel>(form, "PanelMinus")->isHidden());
    form.ShowMinus(true);
    EXPECT_FALSE(part<QLabel>(form, "PanelMinus")->isHidden());
    form.SetTitle("Card");
    EXPECT_EQ(part<QLabel>(form, "PanelTop")->text(), "Card");
    EXPECT_EQ(form.size(), QSize(713, 641));
}

} // namespace
