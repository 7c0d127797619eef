#include "till/endofday/zdeclaration.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

ZPeriodFigures figures(const char *openingFloat)
{
    ZPeriodFigures f;
    f.openingFloat = m(openingFloat);
    f.payOuts = m("-5.00");
    f.payIns = m("2.00");
    f.creditNotes = m("3.00");
    f.giftVouchers = m("0.00");
    f.cashTheory = m("39.00");
    f.cardsTheory = m("60.00");
    f.chequesTheory = m("10.00");
    return f;
}

} // namespace

TEST(ZDeclarationTest, TotalsFollowTheDeclaredFigures)
{
    struct Case
    {
        const char *openingFloat, *cash, *cards, *cheques;
        ZDeclaredTotals expected;
    };
    const std::vector<Case> cases = {
        {"25.00", "100.00", "50.00", "20.00", {"150.00", "20.00", "175.00"}},  // cheques are not in the total
        {"-1.00", "100.00", "50.00", "20.00", {"150.00", "20.00", "150.00"}},  // no float counts as 0.00
        {"25.00", "abc", "", "x", {"0.00", "0.00", "25.00"}},                  // no number counts as 0
        {"0.00", "12.345", "0.005", "1.", {"0.00", "1.00", "0.00"}},  // what is no amount as typed counts 0
    };
    for (const Case &c : cases) {
        const ZDeclaration declaration(figures(c.openingFloat));
        EXPECT_EQ(declaration.Totals(c.cash, c.cards, c.cheques), c.expected) << c.openingFloat << " " << c.cash;
    }
    EXPECT_EQ(ZDeclaration(figures("-1.00")).FloatText(), "-1.00");
}

TEST(ZDeclarationTest, ADeclarationIsTakenAsTypedOrRefused)
{
    const QString notAnAmount = QStringLiteral("is not an amount");
    const QString tooLarge = QStringLiteral("is too large: at most 9999999999.99");
    struct Case
    {
        const char *text;
        QString refusal;   // a part of the message; empty: taken
        const char *shown; // after Confirm
        const char *amount;
    };
    const std::vector<Case> cases = {
        {"", "", "0.00", "0"},  // nothing declared
        {"12.5", "", "12.50", "12.5"},
        {"9999999999.99", "", "9999999999.99", "9999999999.99"},
        {"abc", notAnAmount, "abc", "0"},
        {"-5", notAnAmount, "-5", "0"},
        {"1,50", notAnAmount, "1,50", "0"},
        {"1 500", notAnAmount, "1 500", "0"},
        {"1.2345", notAnAmount, "1.2345", "0"},
        {"10000000000", tooLarge, "10000000000", "0"},
        {"1234567890123456", tooLarge, "1234567890123456", "0"},  // never cut to ten characters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString refusal = ZDeclaration::Refusal(QString::fromUtf8(c.text));
        EXPECT_EQ(refusal.isEmpty(), c.refusal.isEmpty());
        EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
        EXPECT_EQ(ZDeclaration::FormatDeclared(QString::fromUtf8(c.text)), c.shown);
        EXPECT_EQ(ZDeclaration::ParseAmount(QString::fromUtf8(c.text)), Money::fromText(c.amount));
    }
}

TEST(ZDeclarationTest, TheKeypadReplacesTheSelectionOrInsertsAtTheCaret)
{
    struct Case
    {
        const char *text;
        int start, length;
        const char *key, *expected;
        int caret;
    };
    const std::vector<Case> cases = {
        {"0.00", 0, 4, "7", "7", 1},
        {"12", 2, 0, "0", "120", 3},
        {"12", 1, 0, "5", "152", 2},
        {"", 0, 0, "0", "0", 1},
        {"1.5", 0, 1, ".", "..5", 1},
    };
    for (const Case &c : cases) {
        int caret = -1;
        EXPECT_EQ(ZDeclaration::KeyIn(c.text, c.start, c.length, c.key, caret), c.expected) << c.text;
        EXPECT_EQ(caret, c.caret) << c.text;
    }
}

TEST(ZDeclarationTest, EnterCyclesCashCardsCheques)
{
    using E = ZDeclaration::Edit;
    EXPECT_EQ(ZDeclaration::NextEdit(E::Cash, E::Cash), E::Cards);
    EXPECT_EQ(ZDeclaration::NextEdit(E::Cards, E::Cash), E::Cheques);
    EXPECT_EQ(ZDeclaration::NextEdit(E::Cheques, E::Cheques), E::Cash);
    EXPECT_EQ(ZDeclaration::NextEdit(E::NoEdit, E::Cards), E::Cards);
}

TEST(ZDeclarationTest, AMismatchIsReportedOnceAndTheNextConfirmIsAccepted)
{
    struct Case
    {
        const char *cash, *cards, *cheques;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"39.00", "60.00", "10.00", true},
        {"39.01", "60.00", "10.00", false},
        {"39.00", "59.99", "10.00", false},
        {"39.00", "60.00", "10.01", false},  // cheques are checked though the message names cash and cards
    };
    for (const Case &c : cases) {
        ZDeclaration declaration(figures("25.00"));
        declaration.Restart();
        EXPECT_EQ(declaration.CheckDeclaration(c.cash, c.cards, c.cheques), c.matches) << c.cash;
        if (c.matches) {
            EXPECT_EQ(declaration.Confirm(c.cash, c.cards, c.cheques), ZDeclaration::Outcome::Accepted);
        } else {
            EXPECT_EQ(declaration.Confirm(c.cash, c.cards, c.cheques), ZDeclaration::Outcome::CheckAgain);
            EXPECT_FALSE(declaration.Accepted());
            EXPECT_EQ(declaration.Confirm(c.cash, c.cards, c.cheques), ZDeclaration::Outcome::Accepted);
        }
        EXPECT_TRUE(declaration.Accepted());
    }
    EXPECT_EQ(ZDeclaration::FormatDeclared("12.5"), "12.50");
    EXPECT_EQ(ZDeclaration::FormatDeclared("x"), "x");
}

TEST(ZDeclarationTest, AnEmptyPeriodPassesAtOnceWithNothingDeclared)
{
    ZDeclaration declaration(ZPeriodFigures::from(TakingsFigures(), Money()));
    EXPECT_EQ(declaration.Confirm("0.00", "0.00", "0.00"), ZDeclaration::Outcome::Accepted);
}

TEST(ZDeclarationTest, PeriodFiguresFromTheTakings)
{
    TakingsFigures takings;
    takings.tenders["CASH"].total = m("80.00");
    takings.tenders["LAYOVER CASH"].total = m("1.00");
    takings.tenders["CREDITCARD"].total = m("50.00");
    takings.tenders["ACCOUNT CREDIT CARD"].total = m("4.00");
    takings.tenders["CHEQUE"].total = m("20.00");
    takings.tenders["CREDITNOTE"].total = m("-3.00");
    takings.tenders["GIFTVOUCHER"].total = m("5.00");
    takings.drawerEvents["PAYOUT"] = m("-3.00");
    takings.drawerEvents["PAYIN"] = m("2.00");
    const ZPeriodFigures f = ZPeriodFigures::from(takings, m("25.00"));
    EXPECT_EQ(f.cashTheory, m("80.00"));  // 80 + 1 + 2 - 3
    EXPECT_EQ(f.cardsTheory, m("54.00"));
    EXPECT_EQ(f.chequesTheory, m("20.00"));
    EXPECT_EQ(f.creditNotes, m("3.00"));
    EXPECT_EQ(f.giftVouchers, m("-5.00"));
    EXPECT_EQ(f.payOuts, m("-3.00"));
    EXPECT_EQ(f.payIns, m("2.00"));
}
