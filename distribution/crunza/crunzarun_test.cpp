#include "distribution/crunza/crunzarun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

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

QStringList allNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class CrunzaRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        source = temp.filePath("TempDB");
        target = temp.filePath("HARVESTER");
        archive = temp.filePath("harvester.zip");
        ASSERT_TRUE(QDir().mkpath(source));
        ASSERT_TRUE(QDir().mkpath(target));
        for (const char *table : {"COMPANY", "PRODUCTS", "STAFF"})
            writeFile(source + "/" + table + ".tbl", QByteArray(table).repeated(500));
    }

    int run(const QStringList &arguments, QString *message = nullptr)
    {
        CrunzaRun crunza(CrunzaCommandLine::parse(arguments));
        const int code = crunza.run();
        if (message)
            *message = crunza.message();
        return code;
    }

    QTemporaryDir temp;
    QString source;
    QString target;
    QString archive;
};

TEST_F(CrunzaRunTest, ArchivesAndExtractsReportingProgressToTheEnd)
{
    CrunzaRun pack(CrunzaCommandLine::parse({"a", source + "/", archive}));
    std::vector<int> overall;
    QStringList files;
    QObject::connect(&pack, &CrunzaRun::overallProgress, [&](int percent) { overall.push_back(percent); });
    QObject::connect(&pack, &CrunzaRun::fileProgress, [&](const QString &name, int) {
        if (!files.contains(name))
            files << name;
    });
    EXPECT_EQ(pack.run(), CrunzaRun::ExitSucceeded);
    EXPECT_TRUE(pack.message().isEmpty());
    EXPECT_EQ(files, QStringList({"COMPANY.tbl", "PRODUCTS.tbl", "STAFF.tbl"}));
    ASSERT_FALSE(overall.empty());
    EXPECT_TRUE(std::is_sorted(overall.begin(), overall.end()));
    EXPECT_EQ(overall.back(), 100);

    EXPECT_EQ(run({"e", archive, target + "/"}), CrunzaRun::ExitSucceeded);
    EXPECT_EQ(allNames(target), QStringList({"COMPANY.tbl", "PRODUCTS.tbl", "STAFF.tbl"}));
    EXPECT_EQ(readFile(target + "/STAFF.tbl"), readFile(source + "/STAFF.tbl"));
}

TEST_F(CrunzaRunTest, AnUnknownOperationDoesNothingAndSucceeds)
{
    for (const QStringList &arguments : {QStringList{"X", source, archive}, QStringList{}}) {
        QString message;
        EXPECT_EQ(run(arguments, &message), CrunzaRun::ExitSucceeded);
        EXPECT_TRUE(message.startsWith("Nothing to do")) << message.toStdString();
    }
    EXPECT_FALSE(QFile::exists(archive));
}

TEST_F(CrunzaRunTest, MissingArgumentsFailWithAReason)
{
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"a"}, "No folder to pack was named."},
        {{"a", source}, "No archive file to write was named."},
        {{"e"}, "No archive to unpack was named."},
        {{"e", archive}, "No folder to unpack into was named."},
    };
    for (const auto &[arguments, reason] : cases) {
        QString message;
        EXPECT_EQ(run(arguments, &message), CrunzaRun::ExitFailed) << arguments.join(' ').toStdString();
        EXPECT_EQ(message, reason);
    }
    EXPECT_FALSE(QFile::exists(archive));
}

TEST_F(CrunzaRunTest, AMissingArchiveOrFolderFailsAndMakesNothing)
{
    QString message;
    EXPECT_EQ(run({"e", archive, target}, &message), CrunzaRun::ExitFailed);
    EXPECT_TRUE(message.contains("does not exist")) << message.toStdString();
    EXPECT_TRUE(allNames(target).isEmpty());

    ASSERT_EQ(run({"a", source, archive}), CrunzaRun::ExitSucceeded);
    EXPECT_EQ(run({"e", archive, temp.filePath("missing")}), CrunzaRun::ExitFailed);
    EXPECT_FALSE(QFile::exists(temp.filePath("missing")));

    EXPECT_EQ(run({"a", temp.filePath("missing"), archive}), CrunzaRun::ExitFailed);
    EXPECT_FALSE(QFile::exists(archive));
}

} // namespace
