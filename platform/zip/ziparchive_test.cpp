#include "platform/zip/ziparchive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <map>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name in folder, hidden ones included, so that leftover temporary files show up.
QStringList allNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray binaryContent()
{
    QByteArray bytes;
    for (int round = 0; round < 40; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.append(char((value * 7 + round) & 0xff));
    return bytes;
}

QByteArray textContent()
{
    QByteArray text;
    for (int line = 0; line < 2000; ++line)
        text += "PLU " + QByteArray::number(line) + ";BLUE SHIRT;M;12.50\r\n";
    return text;
}

// Compression method and general-purpose flags of each entry, read from the central directory.
struct CentralEntry
{
    quint16 flags = 0;
    quint16 method = 0;
};

std::map<QString, CentralEntry> centralDirectory(const QByteArray &archive)
{
    std::map<QString, CentralEntry> entries;
    const qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return entries;
    const auto *bytes = reinterpret_cast<const uchar *>(archive.constData());
    const quint16 count = qFromLittleEndian<quint16>(bytes + end + 10);
    qsizetype at = qFromLittleEndian<quint32>(bytes + end + 16);
    for (int i = 0; i < count && at + 46 <= archive.size(); ++i) {
        if (qFromLittleEndian<quint32>(bytes + at) != 0x02014b50)
            break;
        const quint16 nameLength = qFromLittleEndian<quint16>(bytes + at + 28);
        const quint16 extraLength = qFromLittleEndian<quint16>(bytes + at + 30);
        const quint16 commentLength = qFromLittleEndian<quint16>(bytes + at + 32);
        CentralEntry entry;
        entry.flags = qFromLittleEndian<quint16>(bytes + at + 8);
        entry.method = qFromLittleEndian<quint16>(bytes + at + 10);
        entries[QString::fromUtf8(archive.mid(at + 46, nameLength))] = entry;
        at += 46 + nameLength + extraLength + commentLength;
    }
    return entries;
}

// Builds an archive the way a hostile sender would, with libzip directly: entry names are
// taken as given.
void writeRawArchive(const QString &path, const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, content] : entries) {
        zip_source_t *source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW), 0) << name.constData();
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class ZipArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        source = temp.filePath("source");
        target = temp.filePath("target");
        archive = temp.filePath("out/harvester.zip");
        ASSERT_TRUE(QDir().mkpath(source));
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(QDir().mkpath(temp.filePath("out")));
    }

    void fillSource()
    {
        writeFile(source + "/PRODUCTS.tbl", binaryContent());
        writeFile(source + "/receipt.txt", textContent());
        writeFile(source + "/EMPTY.tbl", QByteArray());
        writeFile(source + "/.hidden", "kept too");
    }

    QTemporaryDir temp;
    QString source;
    QString target;
    QString archive;
};

TEST_F(ZipArchiveTest, RoundTripKeepsNamesAndContentOfEveryPlainFile)
{
    fillSource();
    ASSERT_TRUE(QDir().mkpath(source + "/subfolder"));
    writeFile(source + "/subfolder/inner.txt", "not packed");

    const ZipResult packed = ZipArchive::packFolder(source, archive);
    ASSERT_TRUE(packed.ok) << packed.errorText.toStdString();
    EXPECT_EQ(packed.entries, QStringList({".hidden", "EMPTY.tbl", "PRODUCTS.tbl", "receipt.txt"}));

    const ZipResult extracted = ZipArchive::extractTo(archive, target);
    ASSERT_TRUE(extracted.ok) << extracted.errorText.toStdString();
    EXPECT_TRUE(extracted.refusedEntries.isEmpty());
    EXPECT_EQ(allNames(target), QStringList({".hidden", "EMPTY.tbl", "PRODUCTS.tbl", "receipt.txt"}));
    for (const QString &name : allNames(target))
        EXPECT_EQ(readFile(target + "/" + name), readFile(source + "/" + name)) << name.toStdString();
    EXPECT_EQ(QFileInfo(target + "/EMPTY.tbl").size(), 0);
}

TEST_F(ZipArchiveTest, EveryEntryIsDeflatedAtTheMaximumLevel)
{
    fillSource();
    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);

    const auto entries = centralDirectory(readFile(archive));
    ASSERT_EQ(entries.size(), 4u);
    for (const auto &[name, entry] : entries) {
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << name.toStdString();
        // Bits 1 and 2 of the flags name the deflate level; 01 is "maximum".
        EXPECT_EQ((entry.flags >> 1) & 3, 1) << name.toStdString();
    }

    // And the text really was squeezed.
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(zip, "receipt.txt", 0, &stat), 0);
    EXPECT_LT(stat.comp_size, stat.size / 10);
    zip_discard(zip);
}

TEST_F(ZipArchiveTest, ProgressOfPackAndUnpackNeverGoesBackAndEndsComplete)
{
    fillSource();
    for (const bool packing : {true, false}) {
        std::vector<ZipProgress> seen;
        const auto record = [&](const ZipProgress &step) { seen.push_back(step); };
        const ZipResult result = packing ? ZipArchive::packFolder(source, archive, record)
                                         : ZipArchive::extractTo(archive, target, record);
        ASSERT_TRUE(result.ok) << result.errorText.toStdString();
        ASSERT_FALSE(seen.empty());

        std::map<QString, double> lastFileFraction;
        double lastOverall = 0;
        for (const ZipProgress &step : seen) {
            EXPECT_GE(step.overallFraction, lastOverall);
            EXPECT_LE(step.overallFraction, 1.0);
            EXPECT_GE(step.fileFraction, lastFileFraction[step.fileName]) << step.fileName.toStdString();
            lastOverall = step.overallFraction;
            lastFileFraction[step.fileName] = step.fileFraction;
        }
        EXPECT_EQ(seen.back().overallFraction, 1.0);
        for (const QString &name : result.entries)
            EXPECT_EQ(lastFileFraction[name], 1.0) << (packing ? "pack " : "unpack ") << name.toStdString();
        // Only the last report is complete: the overall bar reaches its end with success.
        for (size_t i = 0; i + 1 < seen.size(); ++i)
            EXPECT_LT(seen[i].overallFraction, 1.0);
    }
}

TEST_F(ZipArchiveTest, AnExistingArchiveIsReplacedNotAddedTo)
{
    writeFile(source + "/OLD.tbl", "old");
    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);
    ASSERT_TRUE(QFile::remove(source + "/OLD.tbl"));
    writeFile(source + "/NEW.tbl", "new");
    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);

    ASSERT_TRUE(ZipArchive::extractTo(archive, target).ok);
    EXPECT_EQ(allNames(target), QStringList({"NEW.tbl"}));
    EXPECT_EQ(allNames(temp.filePath("out")), QStringList({"harvester.zip"}));
}

TEST_F(ZipArchiveTest, AnEmptyFolderGivesAValidEmptyArchive)
{
    const ZipResult packed = ZipArchive::packFolder(source, archive);
    ASSERT_TRUE(packed.ok) << packed.errorText.toStdString();
    const ZipResult extracted = ZipArchive::extractTo(archive, target);
    EXPECT_TRUE(extracted.ok) << extracted.errorText.toStdString();
    EXPECT_TRUE(allNames(target).isEmpty());
}

TEST_F(ZipArchiveTest, ExtractingReplacesFilesAlreadyInTheFolder)
{
    writeFile(source + "/STAFF.tbl", "delivered");
    writeFile(target + "/STAFF.tbl", "an older copy that is longer");
    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);
    ASSERT_TRUE(ZipArchive::extractTo(archive, target).ok);
    EXPECT_EQ(readFile(target + "/STAFF.tbl"), QByteArray("delivered"));
}

TEST_F(ZipArchiveTest, MissingFoldersAndArchivesAreReportedAndNothingIsMade)
{
    writeFile(archive, "an archive from an earlier run");
    const ZipResult noSource = ZipArchive::packFolder(temp.filePath("missing"), archive);
    EXPECT_FALSE(noSource.ok);
    EXPECT_TRUE(noSource.errorText.contains("does not exist")) << noSource.errorText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));

    fillSource();
    const ZipResult noTargetFolder = ZipArchive::packFolder(source, temp.filePath("nowhere/a.zip"));
    EXPECT_FALSE(noTargetFolder.ok);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("nowhere")));

    const ZipResult noArchive = ZipArchive::extractTo(temp.filePath("missing.zip"), target);
    EXPECT_FALSE(noArchive.ok);
    EXPECT_TRUE(noArchive.errorText.contains("missing.zip")) << noArchive.errorText.toStdString();

    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);
    const ZipResult noFolder = ZipArchive::extractTo(archive, temp.filePath("missing"));
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("missing")));
    EXPECT_TRUE(allNames(target).isEmpty());
}

TEST_F(ZipArchiveTest, ADamagedArchiveIsReportedAndLeavesNoFiles)
{
    writeFile(temp.filePath("garbage.zip"), "this is not a zip archive at all");
    const ZipResult garbage = ZipArchive::extractTo(temp.filePath("garbage.zip"), target);
    EXPECT_FALSE(garbage.ok);
    EXPECT_TRUE(garbage.errorText.contains("damaged")) << garbage.errorText.toStdString();

    writeFile(source + "/receipt.txt", textContent());
    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);
    const QByteArray good = readFile(archive);

    writeFile(temp.filePath("truncated.zip"), good.left(good.size() / 2));
    EXPECT_FALSE(ZipArchive::extractTo(temp.filePath("truncated.zip"), target).ok);

    // Spoil the compressed data of the one entry, leaving the directories intact.
    QByteArray spoiled = good;
    const int dataStart = 30 + int(QByteArray("receipt.txt").size()) + 40;
    for (int i = dataStart; i < dataStart + 64; ++i)
        spoiled[i] = char(spoiled[i] ^ 0x5a);
    writeFile(temp.filePath("spoiled.zip"), spoiled);
    const ZipResult damaged = ZipArchive::extractTo(temp.filePath("spoiled.zip"), target);
    EXPECT_FALSE(damaged.ok);
    EXPECT_TRUE(damaged.errorText.contains("receipt.txt")) << damaged.errorText.toStdString();
    EXPECT_TRUE(damaged.entries.isEmpty());

    EXPECT_TRUE(allNames(target).isEmpty()) << allNames(target).join(", ").toStdString();
}

TEST_F(ZipArchiveTest, EntriesThatLeaveTheFolderAreRefusedAndNothingIsWrittenOutside)
{
    const QString outside = temp.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    target = outside + "/target";
    ASSERT_TRUE(QDir().mkpath(target));
    const QByteArray absolute = QFile::encodeName(outside + "/absolute.txt");
    const std::vector<std::pair<QByteArray, QByteArray>> entries = {
        {"../evil", "climbs one up"},
        {absolute, "absolute path"},
        {"sub/../../evil2", "climbs through a folder"},
        {"..\\evil3", "climbs with a backslash"},
        {"good.tbl", "stays inside"},
    };
    writeRawArchive(temp.filePath("hostile.zip"), entries);

    const ZipResult result = ZipArchive::extractTo(temp.filePath("hostile.zip"), target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.entries, QStringList({"good.tbl"}));
    EXPECT_EQ(result.refusedEntries,
              QStringList({"../evil", QString::fromUtf8(absolute), "sub/../../evil2", "..\\evil3"}));
    for (const QString &refused : result.refusedEntries)
        EXPECT_TRUE(result.errorText.contains(refused)) << result.errorText.toStdString();

    EXPECT_EQ(allNames(outside), QStringList({"target"}));
    EXPECT_EQ(allNames(target), QStringList({"good.tbl"}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("evil")));
}

TEST_F(ZipArchiveTest, ALinkInTheFolderDoesNotCarryAnEntryOutside)
{
    const QString elsewhere = temp.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, target + "/linked"));
    writeRawArchive(temp.filePath("linked.zip"), {{"linked/STAFF.tbl", "through the link"}});

    const ZipResult result = ZipArchive::extractTo(temp.filePath("linked.zip"), target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.refusedEntries, QStringList({"linked/STAFF.tbl"}));
    EXPECT_TRUE(allNames(elsewhere).isEmpty());
}

TEST_F(ZipArchiveTest, NoFolderIsMadeThroughALinkThatLeadsOutside)
{
    const QString elsewhere = temp.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, target + "/linked"));
    ASSERT_TRUE(QDir().mkpath(target + "/inside"));
    ASSERT_TRUE(QFile::link(target + "/inside", target + "/shortcut"));
    writeRawArchive(temp.filePath("linked.zip"), {{"linked/deeper/still/STAFF.tbl", "through the link"},
                                                  {"linked/made/", ""},
                                                  {"shortcut/deeper/OK.tbl", "a link that stays inside"}});

    const ZipResult result = ZipArchive::extractTo(temp.filePath("linked.zip"), target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.refusedEntries, QStringList({"linked/deeper/still/STAFF.tbl", "linked/made/"}));
    EXPECT_TRUE(allNames(elsewhere).isEmpty()) << allNames(elsewhere).join(", ").toStdString();
    EXPECT_EQ(readFile(target + "/inside/deeper/OK.tbl"), "a link that stays inside");
}

TEST_F(ZipArchiveTest, AnArchiveThatWouldExpandTooFarIsRefusedBeforeWriting)
{
    // 64 MiB of zeros packs into some 64 KiB.
    writeFile(source + "/ZEROS.tbl", QByteArray(64 << 20, '\0'));
    writeFile(source + "/A.tbl", textContent());
    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);
    QFile::remove(source + "/ZEROS.tbl");
    const QString plain = temp.filePath("out/plain.zip");
    ASSERT_TRUE(ZipArchive::packFolder(source, plain).ok);

    struct Case
    {
        const char *name;
        QString archive;
        qint64 limit;
        const char *refusal;
    };
    const std::vector<Case> cases = {
        {"extreme ratio", archive, ZipLimits::DefaultMaxTotalBytes, "would expand"},
        {"beyond the total", plain, textContent().size() - 1, "beyond"},
        {"within the total", plain, textContent().size(), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(target).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(target));
        ZipLimits limits;
        limits.maxTotalBytes = c.limit;
        const ZipResult result = ZipArchive::extractTo(c.archive, target, {}, limits);
        EXPECT_EQ(result.ok, c.refusal == nullptr) << result.errorText.toStdString();
        if (c.refusal) {
            EXPECT_TRUE(result.errorText.contains(c.refusal)) << result.errorText.toStdString();
            EXPECT_TRUE(allNames(target).isEmpty()) << allNames(target).join(", ").toStdString();
        } else {
            EXPECT_EQ(allNames(target), QStringList({"A.tbl"}));
        }
    }
}

TEST_F(ZipArchiveTest, TemporaryFilesOfAKilledRunAreRemovedNextTime)
{
    fillSource();
    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);
    writeFile(target + "/.STAFF.tbl.0123abcd.part", "left by a killed unpack");
    writeFile(target + "/.mine.part", "not a name of ours");
    writeFile(temp.filePath("out/.harvester.zip.89abcdef.part"), "left by a killed pack");

    ASSERT_TRUE(ZipArchive::extractTo(archive, target).ok);
    EXPECT_FALSE(QFile::exists(target + "/.STAFF.tbl.0123abcd.part"));
    EXPECT_TRUE(QFile::exists(target + "/.mine.part"));

    ASSERT_TRUE(ZipArchive::packFolder(source, archive).ok);
    EXPECT_EQ(allNames(temp.filePath("out")), QStringList({"harvester.zip"}));
}

TEST_F(ZipArchiveTest, AFailedPackLeavesNoArchiveAndNoTemporaryFile)
{
    writeFile(archive, "an archive from an earlier run");
    writeFile(source + "/A.tbl", textContent());
    writeFile(source + "/B.tbl", textContent());
    // B.tbl vanishes while A.tbl is being packed.
    const auto removeSecond = [&](const ZipProgress &) { QFile::remove(source + "/B.tbl"); };

    const ZipResult result = ZipArchive::packFolder(source, archive, removeSecond);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorText.contains("B.tbl")) << result.errorText.toStdString();
    EXPECT_TRUE(result.entries.isEmpty());
    EXPECT_TRUE(allNames(temp.filePath("out")).isEmpty()) << allNames(temp.filePath("out")).join(", ").toStdString();
}

TEST(ZipArchiveEntryNames, OnlyNamesThatStayInsideAreSafe)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"PRODUCTS.tbl", true},
        {"sub/STAFF.tbl", true},
        {"a..b", true},
        {"...", true},
        {"./STAFF.tbl", true},
        {"", false},
        {"..", false},
        {"../evil", false},
        {"sub/../../evil", false},
        {"sub/..", false},
        {"/abs", false},
        {"\\abs", false},
        {"..\\evil", false},
        {"C:\\evil", false},
        {"C:evil", false},
    };
    for (const auto &[name, safe] : cases)
        EXPECT_EQ(ZipArchive::isSafeEntryName(name), safe) << name.toStdString();
}

} // namespace
