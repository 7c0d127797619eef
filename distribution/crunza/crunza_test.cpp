// Runs the Crunza program itself, as POS and Harvester start it.

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

namespace {

const QStringList TableFiles = {"BRANCHES.tbl", "BRANCHSTOCK.tbl", "COMPANY.tbl", "PARAMETERS.tbl",
                                "PRODUCTS.tbl", "RECEIPT.tbl", "SECURITY.tbl", "STAFF.tbl"};

struct Finished
{
    int exitCode = -1;
    QString errors;
};

Finished runProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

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

QStringList allNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString quoted(const QString &text)
{
    return "\"" + text + "\"";
}

class CrunzaProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // Upper case and a blank in the paths: both must survive the command line.
        pollFolder = temp.filePath("Back Office/harvester");
        work = pollFolder + "/TempDB";
        tillFolder = temp.filePath("Till One/HARVESTER");
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(QDir().mkpath(tillFolder));
        for (int i = 0; i < TableFiles.size(); ++i) {
            QByteArray content;
            for (int row = 0; row < 300 * (i + 1); ++row)
                content += TableFiles[i].toUtf8() + " row " + QByteArray::number(row) + '\0' + char(row & 0xff);
            writeFile(work + "/" + TableFiles[i], content);
        }
    }

    Finished crunza(const QStringList &arguments, const QString &workingFolder = {})
    {
        return runProgram(CRUNZA_PATH, arguments, workingFolder.isEmpty() ? temp.path() : workingFolder);
    }

    void expectTablesIn(const QString &folder)
    {
        EXPECT_EQ(allNames(folder), TableFiles);
        for (const QString &name : TableFiles)
            EXPECT_EQ(readFile(folder + "/" + name), readFile(work + "/" + name)) << name.toStdString();
    }

    QTemporaryDir temp;
    QString pollFolder;
    QString work;
    QString tillFolder;
};

TEST_F(CrunzaProgramTest, PacksLikeHarvesterAndUnpacksLikeThePos)
{
    // Harvester: a, the working folder in quotes ending in a separator, a name relative to
    // the working folder it gives.
    const Finished packed = crunza({"a", quoted(work + "/"), "harvester.zip"}, pollFolder);
    ASSERT_EQ(packed.exitCode, 0) << packed.errors.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pollFolder + "/harvester.zip"));

    ASSERT_TRUE(QFile::copy(pollFolder + "/harvester.zip", tillFolder + "/harvester.zip"));
    // POS: e, the archive and its polling folder, both quoted; split at blanks on the way.
    const QString line = "e " + quoted(tillFolder + "/harvester.zip") + " " + quoted(tillFolder + "/");
    const Finished unpacked = crunza(line.split(' '), tillFolder);
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.errors.toStdString();

    QStringList expected = TableFiles;
    expected << "harvester.zip";
    expected.sort();
    EXPECT_EQ(allNames(tillFolder), expected);
    for (const QString &name : TableFiles)
        EXPECT_EQ(readFile(tillFolder + "/" + name), readFile(work + "/" + name)) << name.toStdString();
}

TEST_F(CrunzaProgramTest, TheOperationLetterMayBeWrittenInFullOrInCapitals)
{
    const QString archive = temp.filePath("out.zip");
    for (const QString operation : {"A", "archive"}) {
        QFile::remove(archive);
        ASSERT_EQ(crunza({operation, work, archive}).exitCode, 0) << operation.toStdString();
        EXPECT_TRUE(QFileInfo::exists(archive)) << operation.toStdString();
    }
    const QString target = temp.filePath("unpacked");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(crunza({"Extract", archive, target}).exitCode, 0);
    expectTablesIn(target);
}

TEST_F(CrunzaProgramTest, AnUnknownOperationDoesNothing)
{
    const QString archive = temp.filePath("out.zip");
    const Finished finished = crunza({"X", work, archive});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(crunza({}).exitCode, 0);
}

TEST_F(CrunzaProgramTest, AnExistingArchiveIsReplaced)
{
    const QString archive = temp.filePath("out.zip");
    const QString other = temp.filePath("other");
    ASSERT_TRUE(QDir().mkpath(other));
    writeFile(other + "/OLD.tbl", "from an earlier run");
    ASSERT_EQ(crunza({"a", other, archive}).exitCode, 0);

    ASSERT_EQ(crunza({"a", work, archive}).exitCode, 0);
    const QString target = temp.filePath("unpacked");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(crunza({"e", archive, target}).exitCode, 0);
    expectTablesIn(target);
    EXPECT_EQ(allNames(temp.path()).filter(".part").size(), 0);
}

TEST_F(CrunzaProgramTest, AMissingArchiveOrFolderFailsAndLeavesNothing)
{
    const QString archive = temp.filePath("out.zip");
    const Finished noFolderToPack = crunza({"a", temp.filePath("missing"), archive});
    EXPECT_NE(noFolderToPack.exitCode, 0);
    EXPECT_TRUE(noFolderToPack.errors.contains("does not exist")) << noFolderToPack.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));

    const Finished noArchive = crunza({"e", archive, tillFolder});
    EXPECT_NE(noArchive.exitCode, 0);
    EXPECT_TRUE(allNames(tillFolder).isEmpty());

    ASSERT_EQ(crunza({"a", work, archive}).exitCode, 0);
    const Finished noFolder = crunza({"e", archive, temp.filePath("missing")});
    EXPECT_NE(noFolder.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("missing")));
}

TEST_F(CrunzaProgramTest, AnUnpackBeyondTheGivenLimitWritesNothing)
{
    const QString archive = temp.filePath("out.zip");
    ASSERT_EQ(crunza({"a", work, archive}).exitCode, 0);
    const Finished refused = crunza({"e", archive, tillFolder, "1000"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains("beyond 1000 bytes")) << refused.errors.toStdString();
    EXPECT_TRUE(allNames(tillFolder).isEmpty());

    EXPECT_EQ(crunza({"e", archive, tillFolder, "100000000"}).exitCode, 0);
    expectTablesIn(tillFolder);
}

TEST_F(CrunzaProgramTest, AHostileArchiveWritesNothingOutsideTheFolder)
{
    const QString outside = temp.filePath("outside");
    const QString target = outside + "/target";
    ASSERT_TRUE(QDir().mkpath(target));
    const QString hostile = temp.filePath("hostile.zip");
    const std::vector<std::pair<QByteArray, QByteArray>> entries = {
        {"../evil", "one up"},
        {QFile::encodeName(outside + "/absolute"), "absolute"},
        {"STAFF.tbl", "inside"},
    };
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(hostile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, content] : entries)
        ASSERT_GE(zip_file_add(archive, name.constData(),
                               zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0),
                               ZIP_FL_ENC_RAW),
                  0);
    ASSERT_EQ(zip_close(archive), 0);

    const Finished finished = crunza({"e", hostile, target});
    EXPECT_NE(finished.exitCode, 0);
    EXPECT_TRUE(finished.errors.contains("../evil")) << finished.errors.toStdString();
    EXPECT_EQ(allNames(outside), QStringList({"target"}));
    EXPECT_EQ(allNames(target), QStringList({"STAFF.tbl"}));
}

TEST_F(CrunzaProgramTest, TheStandardUnzipToolReadsCrunzasArchive)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    const QString archive = temp.filePath("out.zip");
    ASSERT_EQ(crunza({"a", work, archive}).exitCode, 0);

    QProcess listing;
    listing.start(unzip, {"-Z1", archive});
    ASSERT_TRUE(listing.waitForFinished(60000));
    QStringList names = QString::fromLocal8Bit(listing.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    names.sort();
    EXPECT_EQ(names, TableFiles);

    const Finished tested = runProgram(unzip, {"-t", archive}, temp.path());
    EXPECT_EQ(tested.exitCode, 0);
}

TEST_F(CrunzaProgramTest, AnArchiveOfTheStandardZipToolIsUnpacked)
{
    const QString zip = QStandardPaths::findExecutable("zip");
    if (zip.isEmpty())
        GTEST_SKIP() << "zip is not installed";
    const QString archive = temp.filePath("standard.zip");
    QStringList arguments = {"-9", "-q", "-j", archive};
    for (const QString &name : TableFiles)
        arguments << work + "/" + name;
    ASSERT_EQ(runProgram(zip, arguments, temp.path()).exitCode, 0);

    const QString target = temp.filePath("unpacked");
    ASSERT_TRUE(QDir().mkpath(target));
    const Finished finished = crunza({"e", archive, target});
    ASSERT_EQ(finished.exitCode, 0) << finished.errors.toStdString();
    expectTablesIn(target);
}

} // namespace
