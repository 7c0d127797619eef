#include "till/foundation/peripherals/phcustdisplay.h"

#include "till/foundation/peripherals/phwinterface.h"
#include "till/foundation/peripherals/recordingline.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class TPHCustDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hardware.OpenAndSetupDisplayPort(QStringLiteral("COM3:"), 9600, 0, 0, 8));
        display.SetInterface(&hardware);
        display.SetIniFolder(folder.path() + u'/');
    }

    void writeIni(const QByteArray &content)
    {
        QFile file(folder.filePath(QStringLiteral("custdisplay.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The two lines of the last update as the display received them.
    QStringList shown() const
    {
        QByteArray all = transcript.bytesTo(QStringLiteral("COM3:"));
        const QByteArray update = all.mid(all.lastIndexOf('\x0C') + 1);
        const qsizetype lineBreak = update.indexOf("\x0A\x0D");
        if (lineBreak < 0)
            return {QString::fromLatin1(update.left(20)), QString::fromLatin1(update.mid(20))};
        return {QString::fromLatin1(update.left(lineBreak)), QString::fromLatin1(update.mid(lineBreak + 2))};
    }

    QTemporaryDir folder;
    Transcript transcript;
    TPHWInterface hardware{20, transcript.io()};
    TPHCustDisplay display;
};

TEST_F(TPHCustDisplayTest, ShowsTheLinesOfTheMessage)
{
    writeIni("[login]\r\nLine0=Welcome\r\nLine1=Please wait\r\n");
    display.ShowMessage(QStringLiteral("login"));
    EXPECT_EQ(shown(), QStringList({"Welcome", "Please wait"}));
}

TEST_F(TPHCustDisplayTest, KeyInCapitalsReadsTheSameSection)
{
    writeIni("[scan item]\nLine0=Item\nLine1=Price\n");
    display.ShowMessage(QStringLiteral("Scan Item"));
    EXPECT_EQ(shown(), QStringList({"Item", "Price"}));
}

TEST_F(TPHCustDisplayTest, LinesAreCutTo20Characters)
{
    writeIni("[main menu]\nLine0=ABCDEFGHIJKLMNOPQRSTUVWXY\nLine1=short\n");
    display.LoadMessage(QStringLiteral("main menu"));
    EXPECT_EQ(display.Line0(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    display.ShowMessage(QStringLiteral("main menu"));
    EXPECT_EQ(shown(), QStringList({"ABCDEFGHIJKLMNOPQRST", "short"}));
}

TEST_F(TPHCustDisplayTest, TemplatesTakeTheValues)
{
    writeIni("[scan item]\nLine0=%s\nLine1=Price %s\n");
    display.SetValue1(QStringLiteral("Blue shirt"));
    display.SetValue2(QStringLiteral("£19.99"));
    display.ShowMessageValues(QStringLiteral("scan item"));
    const QByteArray update = QByteArray("\x0C") + "Blue shirt" + "\x0A\x0D" + "Price \xA3" + "19.99";
    EXPECT_TRUE(transcript.bytesTo(QStringLiteral("COM3:")).endsWith(update));
}

TEST_F(TPHCustDisplayTest, ControlCharactersOfAValueNeverReachTheDisplay)
{
    // ESC @ resets the display, FF clears it, CR LF would start a line of its own.
    writeIni("[scan item]\nLine0=%s\nLine1=Price %s\n");
    display.SetValue1(QStringLiteral("BLUE\x1b@ SHIRT\x0c\r\n"));
    display.SetValue2(QStringLiteral("\x10\x04") + QStringLiteral("19.99"));
    display.ShowMessageValues(QStringLiteral("scan item"));
    const QByteArray update = QByteArray("\x0C") + "BLUE@ SHIRT" + "\x0A\x0D" + "Price 19.99";
    EXPECT_TRUE(transcript.bytesTo(QStringLiteral("COM3:")).endsWith(update));
}

TEST_F(TPHCustDisplayTest, EmptyValueBlanksItsWholeLine)
{
    writeIni("[tenders]\nLine0=Pay %s\nLine1=Total %s\n");
    display.SetValue1(QString());
    display.SetValue2(QStringLiteral("12.50"));
    display.ShowMessageValues(QStringLiteral("tenders"));
    EXPECT_EQ(shown(), QStringList({"", "Total 12.50"}));
}

TEST_F(TPHCustDisplayTest, FilledLineIsCutTo20Characters)
{
    writeIni("[scan item]\nLine0=Item: %s\nLine1=%s\n");
    display.SetValue1(QStringLiteral("Extra long description"));
    display.SetValue2(QStringLiteral("1.00"));
    display.ShowMessageValues(QStringLiteral("scan item"));
    EXPECT_EQ(shown(), QStringList({"Item: Extra long des", "1.00"}));
}

TEST_F(TPHCustDisplayTest, PercentSignsAreNeverAFormat)
{
    writeIni("[change]\nLine0=50%% off %s %d%n\nLine1=%s\n");
    display.SetValue1(QStringLiteral("%s%n"));
    display.SetValue2(QStringLiteral("100%"));
    display.ShowMessageValues(QStringLiteral("change"));
    EXPECT_EQ(shown(), QStringList({"50% off %s%n %d%n", "100%"}));

    display.ShowMessage(QStringLiteral("change"));  // shown as written
    EXPECT_EQ(shown(), QStringList({"50%% off %s %d%n", "%s"}));
}

TEST_F(TPHCustDisplayTest, WithoutTheFileEveryMessageClearsTheDisplay)
{
    display.ShowMessage(QStringLiteral("login"));
    EXPECT_EQ(transcript.bytesTo(QStringLiteral("COM3:")).right(3), QByteArray("\x0C\x0A\x0D"));
    display.SetValue1(QStringLiteral("x"));
    display.ShowMessageValues(QStringLiteral("scan item"));
    EXPECT_EQ(shown(), QStringList({"", ""}));
}

TEST_F(TPHCustDisplayTest, IdleTextAndInit)
{
    display.Init();
    EXPECT_EQ(transcript.bytesTo(QStringLiteral("COM3:")).right(2), QByteArray("\x1B\x40"));
    display.ShowIdleText();
    EXPECT_EQ(shown(), QStringList({"       Vextor", "  Quorlan Ltd"}));
}

TEST_F(TPHCustDisplayTest, WithoutInterfaceNothingIsSent)
{
    writeIni("[login]\nLine0=Hello\n");
    display.SetInterface(nullptr);
    transcript.events.clear();
    display.Init();
    display.ShowMessage(QStringLiteral("login"));
    display.ShowMessageValues(QStringLiteral("login"));
    display.ShowIdleText();
    EXPECT_TRUE(transcript.events.isEmpty());
}

struct TemplateCase
{
    const char *lineTemplate;
    const char *value;
    const char *result;
};

TEST(TPHCustDisplayTemplate, FirstPercentSIsTheValue)
{
    const TemplateCase cases[] = {
        {"%s", "x", "x"},
        {"Total %s", "9.99", "Total 9.99"},
        {"%s and %s", "a", "a and %s"},
        {"100%", "a", "100%"},
        {"%%s", "a", "%s"},
        {"%%%s", "a", "%a"},
        {"no value", "a", "no value"},
        {"%d items", "3", "%d items"},
        {"%s", "%s", "%s"},
    };
    for (const TemplateCase &c : cases) {
        EXPECT_EQ(TPHCustDisplay::FillTemplate(QString::fromUtf8(c.lineTemplate), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.result))
            << c.lineTemplate;
    }
}

} // namespace
