#include "till/foundation/cardterminal/ociusanswer.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

TEST(OciusAnswer, ReadsWhatHasBeenWrittenSoFar)
{
    struct Case
    {
        const char *bytes;
        bool ended;
        const char *line;
        const char *problem;  // empty: complete
        int result;
        const char *tender;
        const char *message;
    };
    const Case cases[] = {
        {"0,1,,,,,,,,,,,VISA,,,,,APPROVED,,,\r\nsecond line\r\n", true, "0,1,,,,,,,,,,,VISA,,,,,APPROVED,,,", "", 0,
         "VISA", "APPROVED"},
        {"5,1,,,,,,,,,,,AMEX,,,,,CARD DECLINED\n", true, "5,1,,,,,,,,,,,AMEX,,,,,CARD DECLINED", "", 5, "AMEX",
         "CARD DECLINED"},
        {"0,1,,,,,,,,,,,VISA,,,,,APPR", false, "0,1,,,,,,,,,,,VISA,,,,,APPR", "", 0, "VISA", "APPR"},
        {"0,1,,,,,,,,,,,VI", false, "0,1,,,,,,,,,,,VI", "The card terminal's answer is too short: 13 fields.", 0,
         "", ""},
        {"0,1,2\r\n", true, "0,1,2", "The card terminal's answer is too short: 3 fields.", 0, "", ""},
        {"OK,1\r\n", true, "OK,1", "The card terminal's answer has no result: \"OK\".", 0, "", ""},
        {"\r\n0,1\r\n", true, "", "The card terminal's answer has no result: \"\".", 0, "", ""},
        {"", false, "", "The card terminal's answer has no result: \"\".", 0, "", ""},
    };
    for (const Case &c : cases) {
        const OciusAnswer answer = OciusAnswer::FromFile(QByteArray(c.bytes));
        EXPECT_EQ(answer.IsEnded(), c.ended) << c.bytes;
        EXPECT_EQ(answer.Line(), QString::fromLatin1(c.line)) << c.bytes;
        EXPECT_EQ(answer.Problem(), QString::fromLatin1(c.problem)) << c.bytes;
        EXPECT_EQ(answer.IsComplete(), QByteArray(c.problem).isEmpty()) << c.bytes;
        if (answer.IsComplete()) {
            EXPECT_EQ(answer.ResultId(), c.result) << c.bytes;
            EXPECT_EQ(answer.TenderName(), QString::fromLatin1(c.tender)) << c.bytes;
            EXPECT_EQ(answer.Message(), QString::fromLatin1(c.message)) << c.bytes;
        }
    }
}
