#include "reports/shell/checklistpick.h"
#include "reports/shell/reportformats.h"
#include "reports/shell/tendersplit.h"

#include "office/framework/pickdialogs/formsizesscales.h"
#include "platform/messages/messages.h"
#include "reports/shell/testing/reportdatabasetest.h"

#include <gtest/gtest.h>

#include <QLabel>


namespace {

Money money(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

TEST(ReportFormats, PlainNumbersHaveNoNeedlessDecimalPoint)
{
    EXPECT_EQ(PlainNumberText(12), QStringLiteral("12"));
    EXPECT_EQ(PlainNumberText(-3), QStringLiteral("-3"));
    EXPECT_EQ(PlainNumberText(2.5), QStringLiteral("2.5"));
}

TEST(ReportFormats, APercentOfNothingIsZeroNotInfinity)
{
    EXPECT_DOUBLE_EQ(PercentOf(5, 20), 25);
    EXPECT_DOUBLE_EQ(PercentOf(5, 0), 0);
    EXPECT_DOUBLE_EQ(PercentOf(0, 0), 0);
    EXPECT_DOUBLE_EQ(PercentOf(-35, -75), 35.0 / 75 * 100);
}

TEST(TenderSplit, EveryTypeGoesToItsKind)
{
    const struct
    {
        const char *type;
        TenderKind kind;
    } cases[] = {{"CASH", TenderKind::Cash},
                 {"LAYOVER CASH", TenderKind::Cash},
                 {"ACCOUNT CASH", TenderKind::Cash},
                 {"CHEQUE", TenderKind::Cheque},
                 {"LAYOVER CHEQUE", TenderKind::Cheque},
                 {"ACCOUNT CHEQUE", TenderKind::Cheque},
                 {"CREDITCARD", TenderKind::Card},
                 {"LAYOVER CREDIT CARD", TenderKind::Card},
                 {"ACCOUNT CREDIT CARD", TenderKind::Card},
                 {"CREDITNOTE", TenderKind::CreditNote},
                 {"GIFTVOUCHER", TenderKind::GiftVoucher},
                 {"ACCOUNT", TenderKind::Account},
                 {"LAYOVER", TenderKind::Layover},
                 {"cash", TenderKind::Other},
                 {"CASH ", TenderKind::Other},
                 {"VOUCHERX", TenderKind::Other},
                 {"", TenderKind::Other}};
    for (const auto &c : cases)
        EXPECT_EQ(tenderKindOf(QString::fromLatin1(c.type)), c.kind) << c.type;
}

TEST(TenderSplit, TheFirstRowIsTheChangeAndTendersOfOneKindAddUp)
{
    TenderSplit split;
    EXPECT_TRUE(split.isEmpty());
    split.add(QStringLiteral("CASH"), money("-5.00"));
    split.add(QStringLiteral("CASH"), money("50.00"));
    split.add(QStringLiteral("CASH"), money("60.00"));
    split.add(QStringLiteral("VOUCHERX"), money("1.00"));
    EXPECT_EQ(split.change(), money("-5.00"));
    EXPECT_EQ(split.amount(TenderKind::Cash), money("110.00"));
    EXPECT_TRUE(split.has(TenderKind::Cash));
    EXPECT_FALSE(split.has(TenderKind::Cheque));
    EXPECT_EQ(split.total(), money("106.00"));  // the unknown type only counts here
}

class CheckListPickTest : public ReportDatabaseTest
{
};

TEST_P(CheckListPickTest, CancelEndsNoneTickedAsksAgainAndTicksAreGivenInListOrder)
{
    ScriptedMessages script;
    TFormSizesScales dialog;
    int loads = 0;
    const auto load = [&] {
        ++loads;
        return QStringList{"20.00=40", "5.00=41", "0.00=42"};
    };
    QStringList titles;
    script.handleNextDialog([&](QDialog &) {
        titles << dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(PickFromCheckList(dialog, QStringLiteral("VAT Rates:"), load, QStringLiteral("Pick one!")).accepted);
    EXPECT_TRUE(script.texts().isEmpty());

    script.handleNextDialog([&](QDialog &) {
        dialog.SetChecked(0, true);
        return int(QDialog::Accepted);
    });
    script.handleNextDialog([&](QDialog &) { return int(QDialog::Accepted); });  // fresh list: nothing ticked
    script.handleNextDialog([&](QDialog &) {
        EXPECT_EQ(dialog.PanelFound->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog.Panel1->text(), QStringLiteral("VAT Rates:"));
        dialog.SetChecked(2, true);
        dialog.SetChecked(0, true);
        return int(QDialog::Accepted);
    });
    // The first OK has a tick: taken at once.
    CheckListPick pick = PickFromCheckList(dialog, QStringLiteral("VAT Rates:"), load, QStringLiteral("Pick one!"));
    EXPECT_EQ(pick.lines, QStringList{"20.00=40"});
    pick = PickFromCheckList(dialog, QStringLiteral("VAT Rates:"), load, QStringLiteral("Pick one!"));
    EXPECT_TRUE(pick.accepted);
    EXPECT_EQ(pick.lines, (QStringList{"20.00=40", "0.00=42"}));
    EXPECT_EQ(script.texts(), QStringList{"Pick one!"});
    EXPECT_EQ(loads, 4);
    EXPECT_EQ(titles, QStringList{"VAT Rates:"});
}

INSTANTIATE_DATABASE_TEST(CheckListPickTest);

} // namespace
