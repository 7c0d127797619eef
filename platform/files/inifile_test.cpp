#include "platform/files/inifile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

#include <limits>

#include <sys/stat.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("Setup.ini")); }

    void writeRaw(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

const QByteArray sampleFile =
    "; till settings\r\n"
    "[Till]\r\n"
    "TillPOSID=3\r\n"
    "TillWorkPath = C:\\Brisko\\Till\\ \r\n"
    "TillTitle=\"Main, front\"\r\n"
    "\r\n"
    "[Database]\r\n"
    "DBHost=server1\r\n"
    "DBPort=12005\r\n";

TEST_F(IniFileTest, LooksUpSectionsAndKeysIgnoringCase)
{
    writeRaw(sampleFile);
    IniFile ini(path());
    EXPECT_EQ(ini.readString("till", "TILLPOSID", "x"), "3");
    EXPECT_EQ(ini.readString("DATABASE", "dbhost", "x"), "server1");
    EXPECT_TRUE(ini.sectionExists("database"));
    EXPECT_TRUE(ini.valueExists("TILL", "tilltitle"));
    EXPECT_FALSE(ini.valueExists("Database", "TillPOSID"));  // key of another section
    EXPECT_EQ(ini.readString("Till", "Missing", "fallback"), "fallback");
    EXPECT_EQ(ini.readString("Nowhere", "TillPOSID", "fallback"), "fallback");
}

TEST_F(IniFileTest, ASnapshotReadsByTheSameRulesFromOneRead)
{
    writeRaw(sampleFile);
    const IniSnapshot snapshot(path());
    const IniFile ini(path());
    for (const auto &[section, key] : {std::pair{"till", "TILLPOSID"}, {"Till", "TillWorkPath"}, {"Till", "TillTitle"},
                                       {"DATABASE", "dbhost"}, {"Till", "Missing"}, {"Nowhere", "TillPOSID"}}) {
        EXPECT_EQ(snapshot.readString(section, key, "fallback"), ini.readString(section, key, "fallback")) << key;
        EXPECT_EQ(snapshot.readInteger(section, key, -7), ini.readInteger(section, key, -7)) << key;
    }
    // The file was read once: a later change is not seen by the snapshot.
    writeRaw("[Till]\r\nTillPOSID=9\r\n");
    EXPECT_EQ(snapshot.readInteger("Till", "TillPOSID", 0), 3);
    EXPECT_EQ(ini.readInteger("Till", "TillPOSID", 0), 9);
    EXPECT_EQ(IniSnapshot(m_dir.filePath("missing.ini")).readString("Till", "TillPOSID", "none"), "none");
}

TEST_F(IniFileTest, ReadsValuesRawTrimmingOnlySurroundingBlanks)
{
    writeRaw("[S]\n"
             "Path = C:\\Brisko\\Images\\ \n"
             "List=a,b, c\n"
             "Quoted=\"x y\"\n"
             "Single='z'\n"
             "Equals=a=b\n"
             "Empty=\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("S", "Path", ""), "C:\\Brisko\\Images\\");
    EXPECT_EQ(ini.readString("S", "List", ""), "a,b, c");
    EXPECT_EQ(ini.readString("S", "Quoted", ""), "\"x y\"");
    EXPECT_EQ(ini.readString("S", "Single", ""), "'z'");
    EXPECT_EQ(ini.readString("S", "Equals", ""), "a=b");
    EXPECT_EQ(ini.readString("S", "Empty", "default"), "");
}

TEST_F(IniFileTest, ReadsIntegersWithTheOldRules)
{
    writeRaw("[N]\nA=42\nB=-7\nC=+5\nD=0x1F\nE=$1f\nF=12abc\nG=\nH=2147483648\nI=-2147483648\n"
             "J= 9 \nK=1.5\n");
    IniFile ini(path());
    const struct
    {
        const char *key;
        int expected;
    } cases[] = {{"A", 42},  {"B", -7},  {"C", 5},  {"D", 31},
                 {"E", 31},  {"F", -1},  {"G", -1}, {"H", -1},
                 {"I", std::numeric_limits<int>::min()}, {"J", 9},  {"K", -1}, {"Missing", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(ini.readInteger("n", c.key, -1), c.expected) << c.key;
}

TEST_F(IniFileTest, ReadsBoolsAsIntegers)
{
    writeRaw("[B]\nOn=1\nOff=0\nOther=-3\nWord=True\nBlank=\n");
    IniFile ini(path());
    const struct
    {
        const char *key;
        bool defaultValue;
        bool expected;
    } cases[] = {{"On", false, true},     {"Off", true, false},    {"Other", false, true},
                 {"Word", false, false},  {"Word", true, true},    {"Blank", true, true},
                 {"Missing", true, true}, {"Missing", false, false}};
    for (const auto &c : cases)
        EXPECT_EQ(ini.readBool("B", c.key, c.defaultValue), c.expected) << c.key;
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherLine)
{
    writeRaw(sampleFile);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("TILL", "tillposid", "4"));
    QByteArray expected = sampleFile;
    expected.replace("TillPOSID=3", "TillPOSID=4");  // the file's spelling of the key stays
    EXPECT_EQ(readRaw(), expected);
}

TEST_F(IniFileTest, AddsAMissingKeyAtTheEndOfItsSection)
{
    writeRaw(sampleFile);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInteger("Till", "TillBranch", 12));
    QByteArray expected = sampleFile;
    expected.replace("TillTitle=\"Main, front\"\r\n",
                     "TillTitle=\"Main, front\"\r\nTillBranch=12\r\n");
    EXPECT_EQ(readRaw(), expected);
    EXPECT_EQ(ini.readSection("till"),
              QStringList({"TillPOSID", "TillWorkPath", "TillTitle", "TillBranch"}));
}

TEST_F(IniFileTest, AddsAMissingSectionAtTheEnd)
{
    writeRaw(sampleFile);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeBool("Hardware", "PrtUse", true));
    EXPECT_EQ(readRaw(), sampleFile + "\r\n[Hardware]\r\nPrtUse=1\r\n");
    EXPECT_EQ(ini.readSections(), QStringList({"Till", "Database", "Hardware"}));
}

TEST_F(IniFileTest, CreatesAMissingFile)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    ASSERT_TRUE(ini.writeString("Local", "LOPath", "C:\\Data\\"));
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(readRaw(), "[Local]\r\nLOPath=C:\\Data\\\r\n");
}

TEST_F(IniFileTest, WritesCrLfWhenTheFileHadLfEndsAndDropsTheByteOrderMark)
{
    writeRaw("\xEF\xBB\xBF[Till]\nTillName=Caf\xC3\xA9\n; note\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("Till", "TillName", ""), QString::fromUtf8("Caf\xC3\xA9"));
    ASSERT_TRUE(ini.writeString("Till", "TillPOSID", "2"));
    EXPECT_EQ(readRaw(), "[Till]\r\nTillName=Caf\xC3\xA9\r\nTillPOSID=2\r\n; note\r\n");
}

TEST_F(IniFileTest, ReadsOldCodePageTextWithoutLosingCharacters)
{
    writeRaw("[Rct]\r\nRctLine1=Caf\xE9\r\n");
    EXPECT_EQ(IniFile(path()).readString("Rct", "RctLine1", ""), QString::fromUtf8("Caf\xC3\xA9"));
}

TEST_F(IniFileTest, ReadsTheCodePagesOwnCharacters)
{
    writeRaw("[Rct]\r\nRctLine1=\x80" "5 \x93" "off\x94\r\n");
    EXPECT_EQ(IniFile(path()).readString("Rct", "RctLine1", ""), QStringLiteral("€5 “off”"));
}

TEST_F(IniFileTest, AFileForAnOldReaderIsAlwaysInTheCodePage)
{
    IniFile ini(path(), IniFile::Encoding::CodePage1252);
    ASSERT_TRUE(ini.writeString("head", "Type", "Transaction"));
    ASSERT_TRUE(ini.writeString("rct", "line0", "Total £5"));
    EXPECT_EQ(readRaw(), QByteArray("[head]\r\nType=Transaction\r\n\r\n[rct]\r\nline0=Total \xA3" "5\r\n"));
    EXPECT_EQ(ini.readString("rct", "line0", ""), QStringLiteral("Total £5"));
}

TEST_F(IniFileTest, WritingAKeyKeepsAnOldCodePageFileInItsCodePage)
{
    writeRaw("[Rct]\r\nHeader=Caf\xe9 \xa3\r\n[Till]\r\nTillPOSID=1\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInteger("Till", "TillPOSID", 2));
    EXPECT_EQ(readRaw(), QByteArray("[Rct]\r\nHeader=Caf\xe9 \xa3\r\n[Till]\r\nTillPOSID=2\r\n"));
}

TEST_F(IniFileTest, FirstOfDuplicateSectionsAndKeysCounts)
{
    writeRaw("[A]\nK=1\nK=2\n[a]\nK=3\nL=4\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("A", "K", ""), "1");
    EXPECT_FALSE(ini.valueExists("A", "L"));
    EXPECT_EQ(ini.readSection("A"), QStringList({"K"}));
    EXPECT_EQ(ini.readSections(), QStringList({"A"}));
}

TEST_F(IniFileTest, DeleteKeyRemovesOnlyThatKey)
{
    writeRaw(sampleFile);
    IniFile ini(path());
    ASSERT_TRUE(ini.deleteKey("database", "DBHOST"));
    QByteArray expected = sampleFile;
    expected.replace("DBHost=server1\r\n", "");
    EXPECT_EQ(readRaw(), expected);
    EXPECT_TRUE(ini.deleteKey("Database", "NotThere"));
    EXPECT_EQ(readRaw(), expected);
}

TEST_F(IniFileTest, EraseSectionRemovesItsHeaderAndLines)
{
    writeRaw(sampleFile);
    IniFile ini(path());
    ASSERT_TRUE(ini.eraseSection("TILL"));
    EXPECT_EQ(readRaw(), "; till settings\r\n[Database]\r\nDBHost=server1\r\nDBPort=12005\r\n");
    EXPECT_FALSE(ini.sectionExists("Till"));
    EXPECT_TRUE(ini.readSection("Till").isEmpty());
}

TEST_F(IniFileTest, RefusesTextThatWouldReadBackAsSomethingElse)
{
    writeRaw(sampleFile);
    IniFile ini(path());
    EXPECT_FALSE(ini.writeString("Till", "TillTitle", "two\r\n[Database]"));
    EXPECT_FALSE(ini.writeString("Till", "A=B", "1"));
    EXPECT_FALSE(ini.writeString("Till", "", "1"));
    EXPECT_FALSE(ini.writeString("Till", ";note", "1"));
    EXPECT_FALSE(ini.writeString("Ti]ll", "Key", "1"));
    EXPECT_FALSE(ini.writeString("", "Key", "1"));
    EXPECT_EQ(readRaw(), sampleFile);
}

TEST_F(IniFileTest, FailedWriteLeavesTheFileUnchanged)
{
    writeRaw(sampleFile);
    // A read-only folder: the temporary file cannot be created beside the settings file.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool folderWritable = QFileInfo(m_dir.path()).isWritable();
    const bool written = IniFile(path()).writeString("Till", "TillPOSID", "9");
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
    if (folderWritable)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(written);
    EXPECT_EQ(readRaw(), sampleFile);
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails)
{
    IniFile ini(QDir(m_dir.path()).filePath("missing/Setup.ini"));
    EXPECT_FALSE(ini.writeString("S", "K", "V"));
    EXPECT_FALSE(ini.exists());
}

TEST_F(IniFileTest, SeesWritesOfAnotherInstance)
{
    IniFile writer(path());
    IniFile reader(path());
    ASSERT_TRUE(writer.writeString("Sync", "LSDelay", "5"));
    EXPECT_EQ(reader.readInteger("Sync", "LSDelay", 0), 5);
    ASSERT_TRUE(writer.writeString("Sync", "LSDelay", "7"));
    EXPECT_EQ(reader.readInteger("Sync", "LSDelay", 0), 7);
}

} // namespace

// A settings file that is there but cannot be used reads as empty, without blocking or filling
// the memory, says why, and is never written over.
TEST_F(IniFileTest, ASettingsFileThatCannotBeUsedReadsAsEmptyAndSaysWhy)
{
    enum class Damage { Fifo, LinkToEndlessDevice, LinkToAFile, HugeLine, BinaryGarbage, Utf16 };
    const struct
    {
        Damage damage;
        const char *problem;
    } cases[] = {{Damage::Fifo, "is a FIFO, not a file"},
                 {Damage::LinkToEndlessDevice, "is a link, not a file"},
                 {Damage::LinkToAFile, "is a link, not a file"},
                 {Damage::HugeLine, "is too large ("},
                 {Damage::BinaryGarbage, "holds binary data, not text"},
                 {Damage::Utf16, "is not in a text encoding the system reads (UTF-16)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.problem);
        QFile::remove(path());
        switch (c.damage) {
        case Damage::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
            break;
        case Damage::LinkToEndlessDevice:
            ASSERT_TRUE(QFile::link("/dev/zero", path()));
            break;
        case Damage::LinkToAFile: {
            const QString real = m_dir.filePath("real.ini");
            QFile file(real);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Till]\r\nTillPOSID=3\r\n");
            file.close();
            ASSERT_TRUE(QFile::link(real, path()));
            break;
        }
        case Damage::HugeLine:
            writeRaw("[Till]\r\nTillPOSID=" + QByteArray(50 * 1024 * 1024, '3') + "\r\n");
            break;
        case Damage::BinaryGarbage: {
            QByteArray garbage;
            for (int i = 0; i < 4096; ++i)
                garbage.append(char((i * 7919) % 256));
            writeRaw("[Till]\r\nTillPOSID=3\r\n" + garbage);
            break;
        }
        case Damage::Utf16: {
            const QString text = QStringLiteral("[Till]\r\nTillPOSID=3\r\n");
            writeRaw(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
            break;
        }
        }
        const IniSnapshot snapshot(path());
        EXPECT_FALSE(snapshot.missing());
        EXPECT_TRUE(snapshot.problem().startsWith(c.problem)) << snapshot.problem().toStdString();
        IniFile ini(path());
        EXPECT_EQ(ini.readInteger("Till", "TillPOSID", 1), 1);
        EXPECT_FALSE(ini.writeInteger("Till", "TillPOSID", 4));
        EXPECT_EQ(IniFile(path()).readInteger("Till", "TillPOSID", 1), 1);
    }
    QFile::remove(path());
    const IniSnapshot missing(path());
    EXPECT_TRUE(missing.missing());
    EXPECT_TRUE(missing.problem().isEmpty());
}
