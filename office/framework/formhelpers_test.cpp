#include "office/framework/formhelpers.h"
#include "office/framework/nameidcombobox.h"

#include "platform/messages/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

struct SelectedCase
{
    QStringList items;
    int selected;
    QString name;
    QString value;
};

class NameIdSelection : public ::testing::TestWithParam<SelectedCase>
{
};

TEST_P(NameIdSelection, ListAndComboGiveTheSelectedItemsParts)
{
    const SelectedCase &c = GetParam();
    QListWidget list;
    list.addItems(c.items);
    list.setCurrentRow(c.selected);
    QComboBox combo;
    combo.addItems(c.items);
    combo.setCurrentIndex(c.selected);

    EXPECT_EQ(ListSelectedName(&list), c.name);
    EXPECT_EQ(ListSelectedValue(&list), c.value);
    EXPECT_EQ(ComboSelectedName(&combo), c.name);
    EXPECT_EQ(ComboSelectedValue(&combo), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameIdSelection,
    ::testing::Values(SelectedCase{{"CASH=1", "CARD=2", "CASH=3"}, 2, "CASH", "3"},  // the selected one, not the first CASH
                      SelectedCase{{"CASH=1", "CARD=2"}, 1, "CARD", "2"},
                      SelectedCase{{"NO SEPARATOR"}, 0, "", ""},
                      SelectedCase{{"a=b=c"}, 0, "a", "b=c"},
                      SelectedCase{{"=5"}, 0, "", "5"},
                      SelectedCase{{"CASH=1"}, -1, "", ""}));  // nothing selected

TEST(FormHelpers, CheckListItemsWorkLikeListItems)
{
    QListWidget checkList;
    for (const char *text : {"ACME LTD=4", "BETA=9"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(text), &checkList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    checkList.setCurrentRow(0);
    EXPECT_EQ(ListSelectedValue(&checkList), QStringLiteral("4"));
    EXPECT_EQ(ListSelectedName(&checkList), QStringLiteral("ACME LTD"));
}

TEST(FormHelpers, IndexOfListNameFindsTheFirstExactName)
{
    QListWidget list;
    list.addItems({"ACME=1", "BETA=2", "ACME=3", "acme=4"});
    EXPECT_EQ(IndexOfListName(&list, QStringLiteral("ACME")), 0);
    EXPECT_EQ(IndexOfListName(&list, QStringLiteral("acme")), 3);
    EXPECT_EQ(IndexOfListName(&list, QStringLiteral("BETA")), 1);
    EXPECT_EQ(list.currentRow(), 1) << "it leaves the found item selected";
    EXPECT_EQ(IndexOfListName(&list, QStringLiteral("GAMMA")), -1);
    EXPECT_EQ(list.currentRow(), 3) << "a walk without a match ends on the last item";

    QListWidget empty;
    EXPECT_EQ(IndexOfListName(&empty, QStringLiteral("ACME")), -1);
}

TEST(FormHelpers, CellInSelection)
{
    QTableWidget grid(8, 6);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid.setRangeSelected(QTableWidgetSelectionRange(2, 1, 5, 3), true);  // rows 2-5, columns 1-3
    EXPECT_TRUE(CellInSelection(&grid, 3, 5));
    EXPECT_TRUE(CellInSelection(&grid, 1, 2));
    EXPECT_FALSE(CellInSelection(&grid, 0, 3));
    EXPECT_FALSE(CellInSelection(&grid, 2, 6));
}

TEST(FormHelpers, CellIsNumberInTheLocaleFormat)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(CellIsNumber(QStringLiteral("12.50")));
    EXPECT_TRUE(CellIsNumber(QStringLiteral("-3")));
    EXPECT_FALSE(CellIsNumber(QString()));
    EXPECT_FALSE(CellIsNumber(QStringLiteral("12,50")));
    EXPECT_FALSE(CellIsNumber(QStringLiteral("abc")));
    EXPECT_FALSE(CellIsNumber(QStringLiteral("TOTALS:")));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(CellIsNumber(QStringLiteral("12,50")));
    QLocale::setDefault(QLocale::c());
}

TEST(FormHelpers, TrimLeadingSpacesKeepsTabsAndTrailingSpaces)
{
    EXPECT_EQ(TrimLeadingSpaces(QStringLiteral("  ACME  ")), QStringLiteral("ACME  "));
    EXPECT_EQ(TrimLeadingSpaces(QStringLiteral("\tACME")), QStringLiteral("\tACME"));
    EXPECT_EQ(TrimLeadingSpaces(QStringLiteral("   ")), QString());
}

struct FilterCase
{
    QString typed;       // the text after the keystroke
    int caret;           // caret after the keystroke
    QString kept;        // the text put back
    int keptCaret;
    bool message;        // a second point brings up the message
};

class DecimalEdit : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(DecimalEdit, Filter)
{
    const FilterCase &c = GetParam();
    ScriptedMessages messages;
    QLineEdit edit;
    edit.setMaxLength(10);
    edit.setText(c.typed);
    edit.setCursorPosition(c.caret);

    FilterDecimalEdit(&edit, QStringLiteral("Rate can only have one decimal point."));

    EXPECT_EQ(edit.text(), c.kept);
    EXPECT_EQ(edit.cursorPosition(), c.keptCaret);
    EXPECT_EQ(messages.sawText(QStringLiteral("Rate can only have one decimal point.")), c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalEdit,
                         ::testing::Values(FilterCase{"17.5", 4, "17.5", 4, false},
                                           FilterCase{"17a.5", 3, "17.5", 2, false},
                                           FilterCase{"17.5.", 5, "17.5", 4, true},
                                           FilterCase{"1.7.5", 4, "1.75", 3, true},
                                           FilterCase{"-12", 1, "12", 0, false},
                                           FilterCase{"", 0, "", 0, false}));

TEST(FormHelpers, FilterDecimalEditLeavesAFullEditAloneUnlessAsked)
{
    ScriptedMessages messages;
    QLineEdit edit;
    edit.setMaxLength(4);
    edit.setText(QStringLiteral("1a.."));
    FilterDecimalEdit(&edit, QStringLiteral("one point"));
    EXPECT_EQ(edit.text(), QStringLiteral("1a.."));
    EXPECT_TRUE(messages.requests().isEmpty());

    FilterDecimalEdit(&edit, QStringLiteral("one point"), true);
    EXPECT_EQ(edit.text(), QStringLiteral("1."));
    EXPECT_TRUE(messages.sawText(QStringLiteral("one point")));
}

TEST(FormHelpers, FilterDecimalEditClearsTheUndoHistoryWhenItPutsTheTextBack)
{
    ScriptedMessages messages;
    QLineEdit edit;
    edit.setMaxLength(10);
    QTest::keyClicks(&edit, QStringLiteral("12x"));
    ASSERT_TRUE(edit.isUndoAvailable());
    FilterDecimalEdit(&edit, QStringLiteral("one point"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    EXPECT_FALSE(edit.isUndoAvailable());
}

TEST(NameIdComboBox, ShowsTheNameOfANameIdItemAndAPlainChoiceWhole)
{
    NameIdComboBox combo;
    combo.addItems({QStringLiteral("MARRAWAY HIGH STREET=1"), QStringLiteral("7"), QStringLiteral("A=B=3")});
    const auto *delegate = dynamic_cast<const NameOnlyDelegate *>(combo.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->displayText(combo.itemText(0), QLocale()), QStringLiteral("MARRAWAY HIGH STREET"));
    EXPECT_EQ(delegate->displayText(combo.itemText(1), QLocale()), QStringLiteral("7"));
    EXPECT_EQ(delegate->displayText(combo.itemText(2), QLocale()), QStringLiteral("A"));
    combo.setCurrentIndex(0);
    EXPECT_EQ(ComboSelectedValue(&combo), QStringLiteral("1"));  // the item keeps its whole text
}
