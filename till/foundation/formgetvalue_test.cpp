#include "till/foundation/formgetvalue.h"

#include "till/foundation/dmhws.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include "testsupport/formparts.h"

namespace {

// Presses the keypad keys named in keys ("0".."9", "00", ".", "del", "enter"); "return" is the
// keyboard's Return typed into the entry.
void press(TFormGetValue &form, const QStringList &keys)
{
    for (const QString &key : keys) {
        if (key == "00")
            padKey(form, 10)->click();
        else if (key == ".")
            part<QAbstractButton>(form, "ButtonPadDot")->click();
        else if (key == "del")
            part<QAbstractButton>(form, "ButtonPadDel")->click();
        else if (key == "enter")
            part<QAbstractButton>(form, "ButtonEnter")->click();
        else if (key == "return")
            QTest::keyClick(part<QLineEdit>(form, "EditValue"), Qt::Key_Return);
        else
            padKey(form, key.toInt())->click();
    }
}

struct KeypadCase
{
    const char *name;
    bool allowZero;
    QStringList keys;
    QString entry;       // EditValue right after the keys
    bool accepted;       // closed with OK by the keys
    qint64 units;        // GetCurrency(true) afterwards
    bool zeroMessage;    // "Please enter a value greater than zero." was shown
};

class KeypadTest : public ::testing::TestWithParam<KeypadCase>
{
};

TEST_P(KeypadTest, KeysGiveTheAmount)
{
    const KeypadCase &c = GetParam();
    TDMHWS hws;
    ScriptedMessages messages;
    TFormGetValue form(hws);
    bool stillOpen = false;
    QString entry;
    messages.handleNextDialog([&](QDialog &) {
        press(form, c.keys);
        entry = part<QLineEdit>(form, "EditValue")->text();
        stillOpen = form.isVisible();
        if (stillOpen)
            part<QAbstractButton>(form, "ButtonClose")->click();
        return form.result();
    });

    EXPECT_EQ(form.ExecuteMoney(c.allowZero), c.accepted);
    EXPECT_EQ(stillOpen, !c.accepted);
    EXPECT_EQ(entry, c.entry);
    if (c.accepted) {
        EXPECT_EQ(form.GetCurrency(true).units(), c.units);
    }
    EXPECT_EQ(messages.sawText("Please enter a value greater than zero."), c.zeroMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadTest,
    ::testing::Values(
        KeypadCase{"TwelveFifty", false, {"1", "2", ".", "5", "enter"}, "12.50", true, 125000, false},
        KeypadCase{"SevenFifty", false, {"7", ".", "5", "enter"}, "7.50", true, 75000, false},
        KeypadCase{"PointOnlyOnce", false, {"1", ".", ".", "2"}, "1.2", false, 0, false},
        KeypadCase{"SecondPointRefused", true, {"00", "00", ".", "00", ".", "enter"}, "0.00", true, 0, false},
        KeypadCase{"ZeroRefused", false, {"0", "enter"}, "0.00", false, 0, true},
        KeypadCase{"ZeroAllowedForTheFloat", true, {"0", "enter"}, "0.00", true, 0, false},
        KeypadCase{"LonePointIsZero", false, {".", "enter"}, "0.00", false, 0, true},
        KeypadCase{"DelEmptiesTheEntry", false, {"1", "2", "3", "4", "del", "9", "enter"}, "9.00", true, 90000, false},
        KeypadCase{"ReturnIsEnter", false, {"1", "2", "return"}, "12.00", true, 120000, false},
        KeypadCase{"ReturnRefusesZeroAsEnterDoes", false, {"0", "return"}, "0.00", false, 0, true},
        KeypadCase{"ThirdDecimalRoundsOnEnter", false, {"2", ".", "6", "7", "5", "enter"}, "2.68", true, 26800, false},
        KeypadCase{"TooLargeForMoneyIsRefused", false,
                   QStringList(16, "9") << "enter", "99999999999999.00", true, 999999999999990000LL, false},
        KeypadCase{"FourteenDigitsWithDecimals", false, QStringList(12, "9") << "00" << "." << "9" << "9" << "enter",
                   "99999999999900.99", true, 999999999999009900LL, false}),
    [](const ::testing::TestParamInfo<KeypadCase> &info) { return std::string(info.param.name); });

TEST(Keypad, KeyboardTakesDigitsAndOnePointOnly)
{
    TDMHWS hws;
    TFormGetValue form(hws);
    form.show();
    QTest::keyClicks(part<QLineEdit>(form, "EditValue"), "a-1.2.5x");
    EXPECT_EQ(part<QLineEdit>(form, "EditValue")->text(), "1.25");
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(part<QLineEdit>(form, "EditValue"), Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

TEST(Keypad, CaptionsAndKeysAsTheCallerSetsThem)
{
    TDMHWS hws;
    TFormGetValue form(hws);
    EXPECT_EQ(part<QLabel>(form, "LabelValue")->text(), "Amount:");
    form.SetCaptions("Float", "Amount:");
    EXPECT_EQ(part<QLabel>(form, "PanelTop")->text(), "Float");
    EXPECT_EQ(form.windowTitle(), "Float");
    EXPECT_EQ(form.size(), QSize(753, 489));
    EXPECT_EQ(padKey(form, 10)->text(), "00");
    EXPECT_EQ(padKey(form, 10)->property("tag").toInt(), 10);
    EXPECT_EQ(part<QAbstractButton>(form, "ButtonEnter")->focusPolicy(), Qt::NoFocus);
}

} // namespace
