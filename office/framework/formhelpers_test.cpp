#include "office/framework/formhelpers.h"
#include "office/framework/nameidcombobox.h"

#include "platform/messages/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

struct SelectedCase
{
    const char *label;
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
    ::testing::Values(SelectedCase{"SelectedNotTheFirstOfTheName", {"CASH=1", "CARD=2", "CASH=3"}, 2, "CASH", "3"},  // the selected one, not the first CASH
                      SelectedCase{"SecondItem", {"CASH=1", "CARD=2"}, 1, "CARD", "2"},
                      SelectedCase{"NoSeparator", {"NO SEPARATOR"}, 0, "", ""},
                      SelectedCase{"LastSeparatorSplits", {"a=b=c"}, 0, "a=b", "c"},  // a name may hold "=", an ID never does
                      SelectedCase{"EmptyName", {"=5"}, 0, "", "5"},
                      SelectedCase{"NothingSelected", {"CASH=1"}, -1, "", ""}),  // nothing selected
    [](const ::testing::TestParamInfo<SelectedCase> &info) { return std::string(info.param.label); });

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

// What is typed into a number field reaches its reader unchanged, whatever the field held
// before (a validator, a length limit): the reader refuses it, the field never rewrites it.
TEST(FormHelpers, NumberFieldKeepsEveryCharacterAsTyped)
{
    ScriptedMessages messages;
    for (const char *typed : {"-5", "1,5", "100000", "-1", "1.2345", "17.5.", "12a", "00000001001", "9999999999999"}) {
        QLineEdit edit;
        edit.setMaxLength(4);
        edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), &edit));
        NumberField(&edit, 10);
        QTest::keyClicks(&edit, QString::fromLatin1(typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(typed));
        EXPECT_TRUE(edit.isUndoAvailable()) << typed;
    }
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST(FormHelpers, ATextLongerThanItsLimitIsKeptAndNamedBeforeASave)
{
    QWidget form;
    auto *code = new QLineEdit(&form);
    auto *name = new QLineEdit(&form);
    auto *free = new QLineEdit(&form);
    TextLimit(code, 5, QStringLiteral("Code"));
    TextLimit(name, 30, QStringLiteral("Name"));
    QTest::keyClicks(code, QStringLiteral("ABCDE"));
    QTest::keyClicks(name, QString(31, u'N'));
    QTest::keyClicks(free, QString(40, u'F'));
    EXPECT_EQ(name->text().size(), 31);  // never cut to another name
    QWidget *field = nullptr;
    EXPECT_EQ(TextTooLong(&form, &field), QStringLiteral("The Name may have at most 30 characters; 31 were typed."));
    EXPECT_EQ(field, name);
    name->backspace();
    EXPECT_TRUE(TextTooLong(&form).isEmpty());
}

// Printer commands pasted into a text (ESC ! 0, GS V A, DLE EOT), a tab, a NUL: refused at the
// save with the field named, in a one-line field and in a memo, where only line breaks pass.
TEST(FormHelpers, AControlCharacterInASavedTextIsRefusedWithTheFieldNamed)
{
    struct Case
    {
        QString name;
        QString memo;
        QString refusal;
    };
    const QString esc(QChar(27));
    const QList<Case> cases = {
        {QStringLiteral("WOOL JUMPER"), QStringLiteral("LINE 1\nLINE 2\r\n"), QString()},
        {QStringLiteral("JUMPER") + esc + QStringLiteral("!0"), QString(),
         QStringLiteral("The Description may not hold control characters: code 27 at character 7.")},
        {QStringLiteral("\x1dVA"), QString(), QStringLiteral("The Description may not hold control characters: code 29 at character 1.")},
        {QStringLiteral("A\tB"), QString(), QStringLiteral("The Description may not hold control characters: code 9 at character 2.")},
        {QStringLiteral("AB") + QChar(u'\0'), QString(), QStringLiteral("The Description may not hold control characters: code 0 at character 3.")},
        {QStringLiteral("OK"), QStringLiteral("THANK YOU\n\x10\x04"),
         QStringLiteral("The Receipt Footer may not hold control characters: code 16 at character 11.")},
        {QStringLiteral("LINE\nBREAK"), QString(), QStringLiteral("The Description may not hold control characters: code 10 at character 5.")},
    };
    for (const Case &c : cases) {
        QWidget form;
        auto *name = new QLineEdit(&form);
        auto *memo = new QPlainTextEdit(&form);
        TextLimit(name, 50, QStringLiteral("Description"));
        MemoText(memo, QStringLiteral("Receipt Footer"));
        name->setText(c.name);
        memo->setPlainText(c.memo);
        QWidget *field = nullptr;
        EXPECT_EQ(TextTooLong(&form, &field), c.refusal) << c.name.toStdString();
        EXPECT_EQ(field, c.refusal.isEmpty() ? nullptr : c.refusal.contains(QStringLiteral("Footer")) ? static_cast<QWidget *>(memo) : name)
            << c.name.toStdString();
        EXPECT_EQ(name->text(), c.name);  // kept as typed, for the user to mend
    }
}

TEST(FormHelpers, NumberFieldIsWideEnoughForItsLongestValue)
{
    QLineEdit edit;
    edit.setFixedWidth(20);
    edit.setMinimumWidth(0);
    NumberField(&edit, 10);
    EXPECT_GE(edit.minimumWidth(), edit.fontMetrics().horizontalAdvance(QStringLiteral("9999999.99")));
}

TEST(NameIdComboBox, ShowsTheNameOfANameIdItemAndAPlainChoiceWhole)
{
    NameIdComboBox combo;
    combo.addItems({QStringLiteral("MARRAWAY HIGH STREET=1"), QStringLiteral("7"), QStringLiteral("A=B=3")});
    const auto *delegate = dynamic_cast<const NameOnlyDelegate *>(combo.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->displayText(combo.itemText(0), QLocale()), QStringLiteral("MARRAWAY HIGH STREET"));
    EXPECT_EQ(delegate->displayText(combo.itemText(1), QLocale()), QStringLiteral("7"));
    EXPECT_EQ(delegate->displayText(combo.itemText(2), QLocale()), QStringLiteral("A=B"));  // the name as stored
    combo.setCurrentIndex(0);
    EXPECT_EQ(ComboSelectedValue(&combo), QStringLiteral("1"));  // the item keeps its whole text
}
