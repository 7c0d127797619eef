#include "till/foundation/peripherals/printmodule.h"

#include "platform/files/inifile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PrintModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(programs.path()).mkpath(QStringLiteral("prtmod")));
        ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("prtmod")));
    }

    // A stand-in print module: a shell script in prtmod/.
    void writeModule(const QString &name, const QByteArray &body, bool executable = true)
    {
        QFile file(QDir(programs.path()).filePath(QStringLiteral("prtmod/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    QString handOffPath() const { return PrintModule::HandOffPath(data.path() + u'/', QStringLiteral("Transaction")); }

    QTemporaryDir programs;
    QTemporaryDir data;
};

TEST_F(PrintModuleTest, FoundOnlyByBareNameInsidePrtmod)
{
    writeModule(QStringLiteral("printmod"), "exit 0\n");
    writeModule(QStringLiteral("notrunnable"), "exit 0\n", false);
    QFile outside(QDir(programs.path()).filePath(QStringLiteral("outside")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    outside.setPermissions(outside.permissions() | QFile::ExeOwner);

    const QString expected = QDir(programs.path()).filePath(QStringLiteral("prtmod/printmod"));
    EXPECT_EQ(PrintModule(programs.path(), QStringLiteral("printmod")).Resolve(), expected);
    EXPECT_EQ(PrintModule(programs.path(), QStringLiteral("PrintMod.exe")).Resolve(), expected);

    const char *refused[] = {"", "  ", "../outside", "..\\outside", "/bin/sh", "prtmod/printmod", "sub\\printmod",
                             "outside", "notrunnable", "missing", "sh"};
    for (const char *name : refused) {
        const PrintModule module(programs.path(), QString::fromUtf8(name));
        EXPECT_TRUE(module.Resolve().isEmpty()) << name;
        EXPECT_FALSE(module.IsPresent()) << name;
        EXPECT_EQ(module.Run(handOffPath(), 1000), PrintModule::Outcome::NotFound) << name;
    }
}

TEST_F(PrintModuleTest, HandOffFileHoldsHeadAndReceiptInOrder)
{
    PrintModule::HandOff handOff;
    handOff.type = QStringLiteral("Transaction");
    handOff.code = QStringLiteral("0101000123");
    handOff.hasBarcode = true;
    handOff.logo = QStringLiteral("/till/Images/logo.jpg");
    handOff.lines = {QStringLiteral("Quorlan Shop"), QStringLiteral("1 High Street\r\nTown"),
                     QStringLiteral("50% off = today; [sale]"), QStringLiteral("0101000123")};
    QString error;
    ASSERT_TRUE(PrintModule::WriteHandOff(handOffPath(), handOff, &error)) << error.toStdString();
    EXPECT_EQ(handOffPath(), data.path() + QStringLiteral("/prtmod/rcttmpTransaction.ini"));

    QFile file(handOffPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    EXPECT_EQ(lines, QStringList({"[head]", "Type=Transaction", "Code=0101000123", "HasBarcode=1",
                                  "Logo=/till/Images/logo.jpg", "[rct]", "count=4", "line0=Quorlan Shop",
                                  "line1=1 High Street Town", "line2=50% off = today; [sale]", "line3=0101000123"}));

    const IniFile ini(handOffPath());
    EXPECT_EQ(ini.readString(QStringLiteral("rct"), QStringLiteral("line2"), QString()),
              QStringLiteral("50% off = today; [sale]"));
}

TEST_F(PrintModuleTest, HandOffIsInTheOldSingleByteCodePage)
{
    PrintModule::HandOff handOff;
    handOff.type = QStringLiteral("Transaction");
    handOff.lines = {QStringLiteral("Total £12.50")};
    ASSERT_TRUE(PrintModule::WriteHandOff(handOffPath(), handOff, nullptr));

    QFile file(handOffPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("line0=Total \xA3" "12.50\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\xC2"));
}

TEST_F(PrintModuleTest, HandOffReplacesTheEarlierFile)
{
    PrintModule::HandOff first;
    first.type = QStringLiteral("Transaction");
    first.lines = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    ASSERT_TRUE(PrintModule::WriteHandOff(handOffPath(), first, nullptr));
    PrintModule::HandOff second = first;
    second.lines = {QStringLiteral("z")};
    second.hasBarcode = false;
    ASSERT_TRUE(PrintModule::WriteHandOff(handOffPath(), second, nullptr));

    const IniFile ini(handOffPath());
    EXPECT_EQ(ini.readSection(QStringLiteral("rct")), QStringList({"count", "line0"}));
    EXPECT_EQ(ini.readString(QStringLiteral("head"), QStringLiteral("HasBarcode"), QString()), QStringLiteral("0"));
}

TEST_F(PrintModuleTest, UnwritableHandOffIsReported)
{
    QString error;
    PrintModule::HandOff handOff;
    handOff.type = QStringLiteral("NoSale");
    EXPECT_FALSE(PrintModule::WriteHandOff(data.filePath(QStringLiteral("no/such/folder/rcttmpNoSale.ini")), handOff, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("rcttmpNoSale.ini")));
}

TEST_F(PrintModuleTest, ModuleGetsTheHandOffPathAsItsOnlyArgument)
{
    // The module records its arguments and current folder, and what it read.
    writeModule(QStringLiteral("printmod"),
                "out=\"$(dirname \"$1\")/module-run.txt\"\n"
                "echo \"$#\" > \"$out\"\n"
                "echo \"$1\" >> \"$out\"\n"
                "pwd >> \"$out\"\n"
                "cp \"$1\" \"$1.read\"\n");
    PrintModule::HandOff handOff;
    handOff.type = QStringLiteral("Transaction");
    handOff.code = QStringLiteral("42");
    ASSERT_TRUE(PrintModule::WriteHandOff(handOffPath(), handOff, nullptr));

    const PrintModule module(programs.path(), QStringLiteral("printmod"));
    EXPECT_EQ(module.Run(handOffPath(), 30000), PrintModule::Outcome::Finished);

    QFile record(data.filePath(QStringLiteral("prtmod/module-run.txt")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts),
              QStringList({"1", handOffPath(), QDir(programs.path()).canonicalPath()}));
    EXPECT_TRUE(QFile::exists(handOffPath() + QStringLiteral(".read")));
    EXPECT_TRUE(QFile::exists(handOffPath()));  // the till leaves the file in place
}

TEST_F(PrintModuleTest, ModuleThatDoesNotEndIsStoppedAtTheTimeLimit)
{
    writeModule(QStringLiteral("printmod"), "exec sleep 60\n");
    const PrintModule module(programs.path(), QStringLiteral("printmod"));
    EXPECT_EQ(module.Run(handOffPath(), 200), PrintModule::Outcome::TimedOut);
}

} // namespace
