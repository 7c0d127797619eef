#include "office/products/itembook/formpricecalc.h"

#include <QLineEdit>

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
    calc.EditMarkup->setText(QStringLiteral("."));
    calc.EditMarkupExit();
    EXPECT_EQ(calc.EditMarkup->text(), QStringLiteral("0.0"));
    EXPECT_EQ(calc.EditRetailPrice->text(), QStringLiteral("0.00"));
}

} // namespace
