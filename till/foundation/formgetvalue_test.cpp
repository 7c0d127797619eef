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
    QString message;     // the one message shown, empty for none
};

const QString ZeroMessage = QStringLiteral("Please enter a value greater than zero.");
QString notAnAmount(const QString &entry)
{
    return QStringLiteral("\"%1\" is not an amount. Please enter digits, with at most two decimals after a point, "
                          "such as 12.50.")
        .arg(entry);
}
QString negative(const QString &entry)
{
    return QStringLiteral("\"%1\" is not an amount: an amount cannot be negative.").arg(entry);
}
QString tooManyDecimals(const QString &entry)
{
    return QStringLiteral("\"%1\" is not an amount: an amount has at most two decimals.").arg(entry);
}
QString tooLarge(const QString &entry)
{
    return QStringLiteral("The amount %1 is too large: at most 999999.99 can be entered here.").arg(entry);
}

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
    EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadTest,
    ::testing::Values(
        KeypadCase{"TwelveFifty", false, {"1", "2", ".", "5", "enter"}, "12.50", true, 125000, ""},
        KeypadCase{"SevenFifty", false, {"7", ".", "5", "enter"}, "7.50", true, 75000, ""},
        KeypadCase{"PointOnlyOnce", false, {"1", ".", ".", "2"}, "1.2", false, 0, ""},
        KeypadCase{"SecondPointRefused", true, {"00", "00", ".", "00", ".", "enter"}, "0.00", true, 0, ""},
        KeypadCase{"ZeroRefused", false, {"0", "enter"}, "0", false, 0, ZeroMessage},
        KeypadCase{"ZeroAllowedForTheFloat", true, {"0", "enter"}, "0.00", true, 0, ""},
        KeypadCase{"NothingKeyedIsNoAmount", true, {"enter"}, "", false, 0, "Please enter an amount first!"},
        KeypadCase{"LonePointIsNoAmount", false, {".", "enter"}, ".", false, 0, notAnAmount(".")},
        KeypadCase{"DelEmptiesTheEntry", false, {"1", "2", "3", "4", "del", "9", "enter"}, "9.00", true, 90000, ""},
        KeypadCase{"ReturnIsEnter", false, {"1", "2", "return"}, "12.00", true, 120000, ""},
        KeypadCase{"ReturnRefusesZeroAsEnterDoes", false, {"0", "return"}, "0", false, 0, ZeroMessage},
        KeypadCase{"ThirdDecimalIsRefused", false, {"2", ".", "6", "7", "5", "enter"}, "2.675", false, 0,
                   tooManyDecimals("2.675")},
        KeypadCase{"AtTheTenderLimit", false, QStringList(6, "9") << "." << "9" << "9" << "enter", "999999.99", true,
                   9999999900LL, ""},
        KeypadCase{"BeyondTheTenderLimit", false, {"1", "00", "00", "00", "enter"}, "1000000", false, 0,
                   tooLarge("1000000")},
        KeypadCase{"TooLargeForMoneyIsRefused", false, QStringList(16, "9") << "enter", QString(16, u'9'), false, 0,
                   tooLarge(QString(16, u'9'))}),
    [](const ::testing::TestParamInfo<KeypadCase> &info) { return std::string(info.param.name); });

TEST(Keypad, WhatIsTypedIsTakenAsTypedOrRefused)
{
    // The float, pay-out and pay-in prompts all read their entry here.
    const struct
    {
        const char *typed;
        QString message;  // empty: taken
        const char *shown;
        qint64 units;
    } cases[] = {
        {"", "Please enter an amount first!", "", 0},
        {"abc", notAnAmount("abc"), "abc", 0},
        {"1,50", notAnAmount("1,50"), "1,50", 0},
        {"-5", negative("-5"), "-5", 0},
        {"1 000", notAnAmount("1 000"), "1 000", 0},
        {"1.2345", tooManyDecimals("1.2345"), "1.2345", 0},
        {"5060123401028", tooLarge("5060123401028"), "5060123401028", 0},  // a barcode scanned into it
        {"1234567890123456", tooLarge("1234567890123456"), "1234567890123456", 0},
        {"1000000", tooLarge("1000000"), "1000000", 0},
        {"999999.99", "", "999999.99", 9999999900LL},
        {"100000", "", "100000.00", 1000000000LL},
        {"1.5", "", "1.50", 15000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TDMHWS hws;
        ScriptedMessages messages;
        TFormGetValue form(hws);
        bool stillOpen = false;
        QString shown;
        messages.handleNextDialog([&](QDialog &) {
            QTest::keyClicks(part<QLineEdit>(form, "EditValue"), QString::fromUtf8(c.typed));
            part<QAbstractButton>(form, "ButtonEnter")->click();
            shown = part<QLineEdit>(form, "EditValue")->text();
            stillOpen = form.isVisible();
            if (stillOpen)
                part<QAbstractButton>(form, "ButtonClose")->click();
            return form.result();
        });
        EXPECT_EQ(form.ExecuteMoney(true), c.message.isEmpty());
        EXPECT_EQ(stillOpen, !c.message.isEmpty());
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList(c.message));
        EXPECT_EQ(form.GetCurrency(true).units(), c.units);
    }
}

TEST(Keypad, EscapeDoesNotClose)
{
    TDMHWS hws;
    TFormGetValue form(hws);
    form.show();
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
