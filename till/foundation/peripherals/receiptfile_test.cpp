#include "till/foundation/peripherals/receiptfile.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(ReceiptFile, FilesAreWrittenWholeInTheTillsCodePageWithCrLf)
{
    QTemporaryDir folder;
    const QString receipts = folder.path() + "/";
    ReceiptFile::Save(receipts, "17", ".TXT", {"REASON: \u00a35 FOR MILK", ""});
    EXPECT_EQ(fileBytes(receipts + "17.TXT"), QByteArray("REASON: \xA3" "5 FOR MILK\r\n\r\n"));
    ReceiptFile::Save(receipts, "17", ".TXT", {"REASON: TEA"});  // replaces the file
    EXPECT_EQ(fileBytes(receipts + "17.TXT"), QByteArray("REASON: TEA\r\n"));
    ReceiptFile::Save(receipts, "2024-03-05 09-05-07", ".txt", {});
    EXPECT_EQ(fileBytes(receipts + "2024-03-05 09-05-07.txt"), QByteArray());
    EXPECT_EQ(QDir(receipts).entryList(QDir::Files).size(), 2);  // no temporary file is left

    EXPECT_THROW(ReceiptFile::Save(receipts + "missing/", "1", ".txt", {"x"}), std::runtime_error);
}

TEST(ReceiptFile, ALineLongerThanTheReceiptGoesOnBelowNothingLost)
{
    // A reason of 40 characters on a drawer slip, a card slip line the terminal sent too long.
    QTemporaryDir folder;
    const QString receipts = folder.path() + "/";
    const QString reason = "Reason: " + QString(40, u'R') + " AND MORE BESIDES";
    ReceiptFile::Save(receipts, "1", ".TXT", {reason, QString(56, u'-')});
    EXPECT_EQ(fileBytes(receipts + "1.TXT"),
              reason.left(56).toLatin1() + "\r\n" + reason.mid(56).toLatin1() + "\r\n" + QByteArray(56, '-') + "\r\n");
}

TEST(ReceiptFile, ControlCharactersOfALineAreLeftOut)
{
    // The file is printed again later (duplicates, the print module): a printer command in a
    // description must not be kept in it.
    QTemporaryDir folder;
    const QString receipts = folder.path() + "/";
    ReceiptFile::Save(receipts, "1", ".TXT", {QStringLiteral("JUMPER\x1b!0\x1dVA\x10\x04 1 @ 49.00")});
    EXPECT_EQ(fileBytes(receipts + "1.TXT"), QByteArray("JUMPER!0VA 1 @ 49.00\r\n"));
}

TEST(ReceiptFile, ANameNeverLeadsOutOfItsFolder)
{
    QTemporaryDir folder;
    for (const char *name : {"", "../17", "a/b", "a\\b", "..", ".", ".hidden"}) {
        EXPECT_FALSE(ReceiptFile::IsName(name)) << name;
        EXPECT_THROW(ReceiptFile::Save(folder.path() + "/", name, ".txt", {"x"}), std::runtime_error) << name;
    }
    for (const char *name : {"030200000001", "2024-03-05 09-05-07", "17", "Transaction"})
        EXPECT_TRUE(ReceiptFile::IsName(name)) << name;
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ReceiptFile, ARuleIsALineOfDashes)
{
    EXPECT_EQ(ReceiptFile::Dashes(), QString(56, u'-'));
}

} // namespace
