#include "office/products/tagsmith/fieldvalues.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

const QLocale UnitedKingdom(QLocale::English, QLocale::UnitedKingdom);

TicketProduct jumper()
{
    TicketProduct product;
    product.found = true;
    product.plu = QStringLiteral("1000000100");
    product.sku = QStringLiteral("SKU-THIRTY-CHARACTERS-LONG-XYZ");
    product.description = QStringLiteral("A DESCRIPTION OF THIRTY CHARS");
    product.brand = QStringLiteral("VELLOW");
    product.category = QStringLiteral("KNITWEAR");
    product.department = QStringLiteral("WOMENSWEAR");
    product.cost = m("12.35");
    product.created = QDate(2026, 3, 4);
    return product;
}

TEST(FieldValues, EachKindGivesItsText)
{
    const FieldValues values(QStringLiteral("ABCDEFGHIJ"), QStringLiteral("\u00a3"), UnitedKingdom);
    const TicketProduct product = jumper();
    struct Case { int kind; QString text; };
    const Case cases[] = {
        {BlankField, ""},
        {BrandLabel, "VELLOW"},
        {Category, "KNITWEAR"},
        {CostCode, "0088"},
        {CostWord, "BCDF"},
        {DateCreated, "04032026"},
        {DateDelivered, ""},
        {Department, "WOMENSWEAR"},
        {Description, "A DESCRIPTION OF THIRTY C"},
        {FullPlu, "1000000100"},
        {RetailPrice, "\u00a39.99"},
        {Sku, "SKU-THIRTY-CHARACTERS-LONG-XYZ"},
        {-1, ""},
        {12, ""},
        {13, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(values.text(c.kind, product, QStringLiteral("9.99")), c.text) << c.kind;
}

TEST(FieldValues, AMissingProductGivesEmptyProductFieldsButThePrice)
{
    const FieldValues values(QString(), QString(), UnitedKingdom);
    for (int kind = 0; kind < FieldKindCount; ++kind)
        EXPECT_EQ(values.text(kind, TicketProduct(), QStringLiteral("4.00")), kind == RetailPrice ? QStringLiteral("4.00") : QString());
}

TEST(FieldValues, CostCodeIsOneHundredMinusTheCostInFourDigits)
{
    struct Case { const char *cost; const char *code; };
    for (const Case &c : {Case{"12.35", "0088"}, Case{"99.00", "0001"}, Case{"100", "0000"}, Case{"0", "0100"},
                          Case{"150", "-0050"}, Case{"99.50", "0001"}, Case{"99.4999", "0001"}, Case{"100.50", "-0001"},
                          Case{"100.4", "0000"}, Case{"-9950", "10050"}})
        EXPECT_EQ(FieldValues::costCode(m(c.cost)), QString::fromLatin1(c.code)) << c.cost;
}

TEST(FieldValues, CostWordTakesOneLetterPerDigitOfTheCostInHundredths)
{
    struct Case { const char *word; const char *cost; const char *text; };
    for (const Case &c : {Case{"ABCDEFGHIJ", "12.34", "BCDE"}, Case{"ABCDEFGHIJ", "0", "A"}, Case{"ABCDEFGHIJ", "1.05", "BAF"},
                          Case{"ABCDEFGHI", "12.34", ""}, Case{"ABCDEFGHIJKL", "9.90", "JJA"}, Case{"abcdefghij", "0.125", "bd"},
                          Case{"ABCDEFGHIJ", "-1.00", ""}})
        EXPECT_EQ(FieldValues::costWordText(m(c.cost), QString::fromLatin1(c.word)), QString::fromLatin1(c.text)) << c.word << " " << c.cost;
}

TEST(FieldValues, TheTicketDateIsTheShortFormWithoutSeparators)
{
    const QDate date(2026, 12, 7);
    EXPECT_EQ(FieldValues::ticketDate(date, UnitedKingdom), QStringLiteral("07122026"));
    EXPECT_EQ(FieldValues::ticketDate(date, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("071226"));
    EXPECT_EQ(FieldValues::ticketDate(date, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("12726"));
    EXPECT_EQ(FieldValues::ticketDate(QDate(), UnitedKingdom), QString());
}

TEST(FieldValues, TheKindsAreListedInOrder)
{
    ASSERT_EQ(fieldKindCaptions().size(), FieldKindCount);
    EXPECT_EQ(fieldKindCaptions().at(CostCode), QStringLiteral("Cost Code"));
    EXPECT_EQ(fieldKindCaptions().at(DateDelivered), QStringLiteral("Date Del."));
    EXPECT_EQ(fieldKindCaptions().at(Sku), QStringLiteral("SKU"));
}

} // namespace
