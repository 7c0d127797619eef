#include "platform/files/codepage1252.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage1252, EncodesAndDecodesTheTillsCharacters)
{
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Total 12.50"), "Total 12.50"},
        {QStringLiteral("£5"), "\xA3" "5"},
        {QStringLiteral("€2"), "\x80" "2"},
        {QStringLiteral("Café – “best”"), "Caf\xE9 \x96 \x93" "best\x94"},
        {QStringLiteral("Œuvre ™"), "\x8C" "uvre \x99"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CodePage1252::encode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(CodePage1252::decode(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(CodePage1252, ACharacterTheCodePageLacksBecomesAQuestionMark)
{
    EXPECT_EQ(CodePage1252::encode(QStringLiteral("Ω ☺ 日")), "? ? ?");
}

TEST(CodePage1252, FilesAreReadInEitherEncoding)
{
    EXPECT_EQ(CodePage1252::decodeFile("Total \xA3" "5"), QStringLiteral("Total £5"));
    EXPECT_EQ(CodePage1252::decodeFile("Total \xC2\xA3" "5"), QStringLiteral("Total £5"));
    EXPECT_EQ(CodePage1252::decodeFile("\xEF\xBB\xBF" "Total \xE2\x82\xAC" "5"), QStringLiteral("Total €5"));
    EXPECT_EQ(CodePage1252::decodeFile("\x80" "5"), QStringLiteral("€5"));
}

} // namespace
