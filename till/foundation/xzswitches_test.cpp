/*
 * Checks the switches against real files in temporary folders: how values and gaps in the file are
 * read, the exact text a save writes, and what is reported when a file cannot be written or used.
 * The tests go through the same load, save and filePath calls as the program and compare whole
 * structs, so a change to one default shows up in several of them.
 */
#include "xzswitches.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened reads as empty, so a save that wrote nothing fails the comparison
// of the text.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(XZSwitches, ReadsEachValueAsTheFileHoldsIt)
{
    struct Case
    {
        const char *name;
        QByteArray file;  // empty: no file at all
        XZSwitches expected;
    };
    XZSwitches defaults;
    XZSwitches allOff{.cashier = false, .departments = false, .giftVouchers = false,
                      .products = false, .totals = false, .vat = false};
    // Starts from all off, so a 2 read as anything but on, or a switch read from the wrong key,
    // shows in the comparison.
    XZSwitches cashierOnly = allOff;
    cashierOnly.cashier = true;
    XZSwitches giftVoucherOn = defaults;
    giftVoucherOn.giftVouchers = true;
    const Case cases[] = {
        {"no file", {}, defaults},
        {"all off", "[XZConfig]\nCashierRep=0\nDepartmentsRep=0\nGiftVoucherRep=0\nProductsRep=0\nTotalsRep=0\nVATRep=0\n", allOff},
        {"2 is on", "[XZConfig]\nCashierRep=2\nDepartmentsRep=0\nGiftVoucherRep=0\nProductsRep=0\nTotalsRep=0\nVATRep=0\n", cashierOnly},
        {"yes is the default", "[XZConfig]\nDepartmentsRep=yes\nVATRep=\n", defaults},
        {"missing keys keep their defaults", "[XZConfig]\nGiftVoucherRep=1\n", giftVoucherOn},
        {"another section is not read", "[Other]\nCashierRep=1\n", defaults},
    };
    for (const Case &c : cases) {
        // A new folder for each case keeps one case's file from being read by the next, above all
        // by "no file".
        QTemporaryDir folder;
        if (!c.file.isEmpty())
            writeFile(XZSwitches::filePath(folder.path()), c.file);
        EXPECT_EQ(XZSwitches::load(folder.path()), c.expected) << c.name;
    }
}

TEST(XZSwitches, SavingWritesAllSixKeysInTheirOrder)
{
    QTemporaryDir folder;
    XZSwitches switches;
    switches.cashier = true;
    ASSERT_TRUE(switches.save(folder.path()));
    // Line endings are evened out first, so the test fixes the keys, their order and their values
    // but not the line break.
    EXPECT_EQ(readFile(XZSwitches::filePath(folder.path())).replace("\r\n", "\n"),
              "[XZConfig]\nCashierRep=1\nDepartmentsRep=1\nGiftVoucherRep=0\nProductsRep=1\nTotalsRep=1\nVATRep=1\n");
    EXPECT_EQ(XZSwitches::load(folder.path()), switches);
}

TEST(XZSwitches, LiveAndTrainingFoldersKeepTheirOwnSwitches)
{
    QTemporaryDir root;
    const QString live = root.path();
    const QString training = QDir(root.path()).filePath("Training");
    ASSERT_TRUE(QDir().mkpath(training));

    XZSwitches trainingSwitches;
    trainingSwitches.vat = false;
    ASSERT_TRUE(trainingSwitches.save(training));

    // The training folder lies inside the live one, yet the live load finds no file at its own
    // level and gives the defaults, with vat still on.
    EXPECT_EQ(XZSwitches::load(live), XZSwitches{});
    EXPECT_EQ(XZSwitches::load(training), trainingSwitches);
}

TEST(XZSwitches, AFolderThatCannotBeWrittenIsReported)
{
    QTemporaryDir root;
    // The parent folders do not exist either, so the file cannot be created and the first key
    // already fails.
    const QString missing = QDir(root.path()).filePath("no/such/folder");
    QString error;
    EXPECT_FALSE(XZSwitches{}.save(missing, &error));
    EXPECT_TRUE(error.contains("XZConfig.ini")) << error.toStdString();
}

// An XZConfig.ini that is a FIFO or a link to an endless device never hangs the X read: it reads
// as the defaults and says which file is wrong.
TEST(XZSwitches, AFileThatCannotBeUsedReadsAsTheDefaultsAndIsNamed)
{
    for (const bool fifo : {true, false}) {
        QTemporaryDir folder;
        const QString file = XZSwitches::filePath(folder.path());
        // Opening a FIFO to read normally blocks until something writes to it, and /dev/zero never
        // ends, so a plain read would hang on either.
        if (fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", file));
        QString problem;
        EXPECT_EQ(XZSwitches::load(folder.path(), &problem), XZSwitches{});
        EXPECT_TRUE(problem.startsWith("Settings file " + file + (fifo ? " is a FIFO" : " is a link")))
            << problem.toStdString();
    }
}
