#include "office/products/itembook/formpricecalc.h"

#include "platform/messages/messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TFormPriceCalc, MultiplierAndRetailAreExact)
{
    TFormPriceCalc calc;
    calc.EditCostPrice->setText(QStringLiteral("0.00"));
    calc.EditRetailPrice->setText(QStringLiteral("10.00"));
    calc.Prepare();
    EXPECT_TRUE(calc.EditCostPrice->isReadOnly());
    EXPECT_EQ(calc.EditMarkup->text(), QStringLiteral("0.00"));
    calc.EditMarkup->setText(QStringLiteral("4"));
    calc.EditMarkupExit();
    EXPECT_EQ(calc.EditRetailPrice->text(), QStringLiteral("0.00"));

    // Above 100,000 every penny stays.
    calc.EditCostPrice->setText(QStringLiteral("123456.78"));
    calc.EditMarkup->setText(QStringLiteral("2.15"));
    calc.EditMarkupExit();
    EXPECT_EQ(calc.EditRetailPrice->text(), QStringLiteral("265432.08"));
}

// A multiplier typed as no number stays as typed (a "." once became 0.0 and the retail price
// 0.00, "-2" became 2): the retail price keeps its value and OK says why and stays.
TEST(TFormPriceCalc, AMultiplierThatIsNoNumberIsRefusedAsTyped)
{
    ScriptedMessages messages;
    TFormPriceCalc calc;
    calc.EditCostPrice->setText(QStringLiteral("10.00"));
    calc.EditRetailPrice->setText(QStringLiteral("25.00"));
    calc.Prepare();
    for (const char *typed : {".", "-2", "2,5", "2.5.1"}) {
        SCOPED_TRACE(typed);
        calc.EditMarkup->clear();
        QTest::keyClicks(calc.EditMarkup, QString::fromLatin1(typed));
        calc.EditMarkupExit();
        EXPECT_EQ(calc.EditMarkup->text(), QString::fromLatin1(typed));
        EXPECT_EQ(calc.EditRetailPrice->text(), QStringLiteral("25.00"));
        messages.clear();
        calc.show();
        calc.ButtonOK->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("The markup \"%1\" is not a number: the cost price can only be "
                                                               "multiplied by a figure such as 2 or 2.5. The retail price was "
                                                               "not changed.")
                                                    .arg(QString::fromLatin1(typed))});
        EXPECT_TRUE(calc.isVisible());
    }
    calc.EditMarkup->clear();
    QTest::keyClicks(calc.EditMarkup, QStringLiteral("3"));
    calc.EditMarkupExit();
    EXPECT_EQ(calc.EditRetailPrice->text(), QStringLiteral("30.00"));
}

} // namespace
