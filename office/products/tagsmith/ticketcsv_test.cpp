#include "office/products/tagsmith/ticketcsv.h"

#include "testsupport/filesizelimit.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>


namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QueueRow row(const QString &plu, qint64 quantity, const QString &description, const char *price)
{
    QueueRow r;
    r.branchId = 1;
    r.branchName = QStringLiteral("HIGH STREET");
    r.supplier = QStringLiteral("VELLOW");
    r.plu = plu;
    r.sku = QStringLiteral("VK-1");
    r.category = QStringLiteral("KNITWEAR");
    r.brand = QStringLiteral("VELLOW");
    r.description = description;
    r.department = QStringLiteral("WOMENSWEAR");
    r.quantity = quantity;
    r.price = Money::fromText(QString::fromLatin1(price));
    return r;
}

TEST(TicketCsv, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case { QString value; QString written; };
    const Case cases[] = {
        {"PLAIN", "PLAIN"},
        {"", ""},
        {"MERINO, GREY", "\"MERINO, GREY\""},
        {"12\" RULER", "\"12\"\" RULER\""},
        {"TWO\nLINES", "\"TWO\nLINES\""},
        {"CR\rHERE", "\"CR\rHERE\""},
        {"SINGLE ' QUOTE; SEMI", "SINGLE ' QUOTE; SEMI"},
        // What a spreadsheet would run as a formula is plain text behind a quoted blank.
        {"=HYPERLINK(\"http://x\",\"A\")", "\" =HYPERLINK(\"\"http://x\"\",\"\"A\"\")\""},
        {"+44 SCARF", "\" +44 SCARF\""},
        {"-20% JUMPER", "\" -20% JUMPER\""},
        {"@HOME TEE", "\" @HOME TEE\""},
        {"\t=1+1", "\" \t=1+1\""},
        {"TEE = 2 @ 5-10", "TEE = 2 @ 5-10"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TicketCsv::field(c.value), c.written) << c.value.toStdString();
}

TEST(TicketCsv, TheFileHoldsOneLinePerTicketByteForByte)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("tickets.CSV"));
    const QList<QueueRow> rows = {row("1000000100", 3, "MERINO JUMPER", "49.99"), row("1000000200", 1, "SCARF, \"LONG\"", "9.5"),
                                  row("1000000300", 2, "CAF\u00c9 CR\u00c8ME", "0")};
    EXPECT_EQ(TicketCsv::save(target, rows), QString());
    EXPECT_EQ(readFile(target), readFile(QStringLiteral(TAGSMITH_TEST_DATA "/tickets.csv")));
}

TEST(TicketCsv, AnEmptyQueueWritesTheHeaderLineOnly)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("empty.csv"));
    EXPECT_EQ(TicketCsv::save(target, {}), QString());
    EXPECT_EQ(readFile(target), QByteArray("Branch,Supplier,PLU,SKU,Category,Brand,Description,Department,Quantity,Retail Price,\r\n"));
}

TEST(TicketCsv, AFailedWriteKeepsTheOlderFileWhole)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("tickets.csv"));
    ASSERT_EQ(TicketCsv::save(target, {row("1000000100", 2, "OLD", "1")}), QString());
    const QByteArray before = readFile(target);

    QString error;
    {
        FileSizeLimit limit(4096);
        error = TicketCsv::save(target, {row("1000000200", 5000, "NEW", "2")});
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(target), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"tickets.csv"}));
}

TEST(TicketCsv, AFolderThatIsNotThereIsReported)
{
    QTemporaryDir folder;
    EXPECT_FALSE(TicketCsv::save(folder.filePath(QStringLiteral("gone/tickets.csv")), {row("1000000100", 1, "X", "1")}).isEmpty());
}

} // namespace
