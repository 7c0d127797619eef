#include "core/plu.h"

#include <gtest/gtest.h>

namespace {

TEST(Plu, RootPluIsTheFirstEightCharacters)
{
    EXPECT_EQ(Plu::rootPlu("0001234501"), "00012345");
    EXPECT_EQ(Plu::rootPlu("ABCDEFGHIJ"), "ABCDEFGH");
    EXPECT_EQ(Plu::rootPlu("123"), "123");
}

TEST(Plu, ValidPluIsTenDigits)
{
    const struct
    {
        const char *plu;
        bool valid;
    } cases[] = {{"0001234501", true},  {"9999999999", true},   {"000123450", false},
                 {"00012345011", false}, {"00012345A1", false}, {" 001234501", false},
                 {"", false},            {"\xD9\xA0\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5"
                                          "\xD9\xA6\xD9\xA7\xD9\xA8\xD9\xA9", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Plu::isValidPlu(QString::fromUtf8(c.plu)), c.valid) << c.plu;
}

TEST(Plu, Ean13CheckDigit)
{
    const struct
    {
        const char *digits;
        int check;
    } cases[] = {{"400638133393", 1},  {"978030640615", 7}, {"000000000000", 0},
                 {"990001234501", 8},  {"501234567890", 0},
                 {"40063813339", -1},  {"4006381333931", -1}, {"40063813339x", -1}, {"", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(Plu::ean13CheckDigit(c.digits), c.check) << c.digits;
}

TEST(Plu, MakesAndChecksEan13Codes)
{
    EXPECT_EQ(Plu::makeEan13("400638133393"), "4006381333931");
    EXPECT_EQ(Plu::makeEan13("40063813339"), "");
    EXPECT_TRUE(Plu::isValidEan13("4006381333931"));
    EXPECT_TRUE(Plu::isValidEan13("9780306406157"));
    EXPECT_FALSE(Plu::isValidEan13("4006381333932"));
    EXPECT_FALSE(Plu::isValidEan13("400638133393"));
    EXPECT_FALSE(Plu::isValidEan13("400638133393A"));
}

TEST(Plu, InStoreBarcodeCarriesThePlu)
{
    EXPECT_EQ(Plu::inStoreBarcode("0001234501"), "9900012345018");
    EXPECT_EQ(Plu::inStoreBarcode("000123450"), "");
    EXPECT_EQ(Plu::inStoreBarcode("000123450X"), "");
    for (const char *plu : {"0001234501", "1234567890", "0000000000", "9999999999"}) {
        const QString code = Plu::inStoreBarcode(plu);
        EXPECT_TRUE(Plu::isValidEan13(code)) << plu;
        EXPECT_EQ(Plu::pluFromEan13(code), plu);
    }
}

TEST(Plu, PluFromEan13TakesTheThirdToTwelfthCharacter)
{
    EXPECT_EQ(Plu::pluFromEan13("9900012345018"), "0001234501");
    EXPECT_EQ(Plu::pluFromEan13("5012345678900"), "1234567890");
    EXPECT_EQ(Plu::pluFromEan13("990001234501"), "");
    EXPECT_EQ(Plu::pluFromEan13("99000123450188"), "");
}

} // namespace
