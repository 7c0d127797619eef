#include "office/products/tagsmith/ticketoptions.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class TicketOptionsTest : public ::testing::Test
{
protected:
    QString file() const { return TicketOptions::fileName(m_folder.path()); }
    void writeFile(const QByteArray &bytes) const
    {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray readFile() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(TicketOptionsTest, AMissingFileLeavesTheDefaults)
{
    TicketOptions options;
    options.load(file());
    EXPECT_EQ(options.fields, (std::array<int, 6>{-1, 3, 9, -1, 8, 0}));
    EXPECT_EQ(options.printType, TicketOptions::PrintAll);
    EXPECT_EQ(options.output, 0);
    EXPECT_EQ(options.customLabelIndex, 0);
    EXPECT_TRUE(options.showPrice);
    EXPECT_TRUE(options.costWord.isEmpty());
    EXPECT_TRUE(options.currencySymbol.isEmpty());
}

TEST_F(TicketOptionsTest, ValuesAreReadAsAListSelectsThem)
{
    struct Case { const char *line; int field1; int printType; int output; };
    const Case cases[] = {
        {"[Fields]\r\nField1=11\r\n[Print]\r\nType=1\r\nOutput=0\r\n", 11, 1, 0},
        {"[Fields]\r\nField1=-1\r\n[Print]\r\nType=0\r\n", -1, 0, 0},
        {"[Fields]\r\nField1=20\r\n[Print]\r\nType=5\r\nOutput=1\r\n", -1, -1, -1},
        {"[Fields]\r\nField1=12\r\n[Print]\r\nType=-2\r\n", -1, -1, 0},
        {"[Fields]\r\nField1=abc\r\n[Print]\r\nType=x\r\n", -1, 0, 0},
        {"[fields]\r\nfield1=4\r\n", 4, 0, 0},
    };
    for (const Case &c : cases) {
        writeFile(c.line);
        TicketOptions options;
        options.load(file());
        EXPECT_EQ(options.fields[0], c.field1) << c.line;
        EXPECT_EQ(options.fields[1], 3) << c.line;
        EXPECT_EQ(options.printType, c.printType) << c.line;
        EXPECT_EQ(options.output, c.output) << c.line;
    }
}

TEST_F(TicketOptionsTest, TheFileIsWrittenInKeyOrder)
{
    TicketOptions options;
    options.customLabelIndex = 2;
    options.showPrice = false;
    options.costWord = QStringLiteral("MONKEYBUSINESS");
    options.currencySymbol = QStringLiteral("\u00a3");
    ASSERT_TRUE(options.save(file()));
    EXPECT_EQ(readFile().toStdString(), std::string("[Fields]\r\nField1=-1\r\nField2=3\r\nField3=9\r\nField4=-1\r\nField5=8\r\nField6=0\r\n"
                                     "\r\n[Print]\r\nType=0\r\nOutput=0\r\n"
                                     "\r\n[Index]\r\nComPortIndex=0\r\nBarcodeLabelIndex=0\r\nStandardLabelIndex=0\r\nCustomLabelIndex=2\r\n"
                                     "\r\n[Settings]\r\nShowPrice=0\r\nCostWord=MONKEYBUSINESS\r\nCurrencySymbol=\xc2\xa3\r\n"));
    TicketOptions again;
    again.load(file());
    EXPECT_EQ(again.customLabelIndex, 2);
    EXPECT_FALSE(again.showPrice);
    EXPECT_EQ(again.currencySymbol, QStringLiteral("\u00a3"));
}

TEST_F(TicketOptionsTest, APoundSignFromASingleByteFileReadsAsAPoundSign)
{
    writeFile("[Settings]\r\nCurrencySymbol=\xa3\r\nCostWord=ABCDEFGHIJ\r\n[Index]\r\nComPortIndex=4\r\n");
    TicketOptions options;
    options.load(file());
    EXPECT_EQ(options.currencySymbol, QStringLiteral("\u00a3"));
    EXPECT_EQ(options.costWord, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(options.comPortIndex, 4);
}

TEST_F(TicketOptionsTest, AFileThatCannotBeWrittenIsReported)
{
    TicketOptions options;
    EXPECT_FALSE(options.save(QStringLiteral("/proc/no-such-folder/ticketoptions.ini")));
}

} // namespace
