#include "distribution/crunza/crunzacommandline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string show(const QStringList &list)
{
    return ("[" + list.join("|") + "]").toStdString();
}

TEST(CrunzaCommandLine, SplitsAWrittenCommandLineByTheQuotingRules)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {R"(a "C:\work\tempdb\" harvester.zip)", {"a", R"(C:\work\tempdb\)", "harvester.zip"}},
        {R"(e "/till/HARVESTER/harvester.zip" "/till/HARVESTER/")",
         {"e", "/till/HARVESTER/harvester.zip", "/till/HARVESTER/"}},
        {R"(a "/my work/temp db/" out.zip)", {"a", "/my work/temp db/", "out.zip"}},
        {"a   /x \t  y", {"a", "/x", "y"}},
        {R"(a x"y z"w q)", {"a", "xy zw", "q"}},
        {R"(a "" out.zip)", {"a", "", "out.zip"}},
        {R"(a "/left open)", {"a", "/left open"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(CrunzaCommandLine::split(line), expected) << line.toStdString();
}

TEST(CrunzaCommandLine, AppliesTheSameRulesToArgumentsAlreadySplit)
{
    const std::vector<std::pair<QStringList, QStringList>> cases = {
        // Split by a caller that keeps blanks inside an argument: taken as they are.
        {{"a", "/my work/", "out.zip"}, {"a", "/my work/", "out.zip"}},
        // Quotes passed on with the arguments.
        {{"a", R"("C:\work\tempdb\")", "harvester.zip"}, {"a", R"(C:\work\tempdb\)", "harvester.zip"}},
        // Split at every blank, even inside quotes: joined again.
        {{"e", "\"/my", "till/harvester.zip\"", "\"/my", "till/\""},
         {"e", "/my till/harvester.zip", "/my till/"}},
        {{"e", "\"\"", "x"}, {"e", "", "x"}},
        {{"a", "\"/left", "open"}, {"a", "/left open"}},
        {{}, {}},
    };
    for (const auto &[arguments, expected] : cases)
        EXPECT_EQ(CrunzaCommandLine::splitProgramArguments(arguments), expected) << show(arguments);
}

TEST(CrunzaCommandLine, OnlyTheFirstCharacterOfTheOperationCounts)
{
    const std::vector<std::tuple<QStringList, QString, CrunzaOperation>> cases = {
        {{"a", "/src", "/out.zip"}, "a", CrunzaOperation::Archive},
        {{"A", "/src", "/out.zip"}, "a", CrunzaOperation::Archive},
        {{"archive", "/src", "/out.zip"}, "archive", CrunzaOperation::Archive},
        {{"e", "/in.zip", "/dst"}, "e", CrunzaOperation::Extract},
        {{"Extract", "/in.zip", "/dst"}, "extract", CrunzaOperation::Extract},
        {{"ea", "/in.zip", "/dst"}, "ea", CrunzaOperation::Extract},
        {{"X", "/src", "/out.zip"}, "x", CrunzaOperation::Nothing},
        {{"0"}, "0", CrunzaOperation::Nothing},
        {{""}, "0", CrunzaOperation::Nothing},
        {{}, "0", CrunzaOperation::Nothing},
    };
    for (const auto &[arguments, operation, kind] : cases) {
        const CrunzaCommandLine commandLine = CrunzaCommandLine::parse(arguments);
        EXPECT_EQ(commandLine.Operation, operation) << show(arguments);
        EXPECT_EQ(commandLine.operation(), kind) << show(arguments);
    }
}

TEST(CrunzaCommandLine, PathsKeepTheirCase)
{
    const CrunzaCommandLine commandLine =
        CrunzaCommandLine::fromProgramArguments({"A", "\"/Work/TempDB/\"", "Harvester.ZIP"});
    EXPECT_EQ(commandLine.operation(), CrunzaOperation::Archive);
    EXPECT_EQ(commandLine.SourcePath, "/Work/TempDB/");
    EXPECT_EQ(commandLine.TargetPath, "Harvester.ZIP");
}

TEST(CrunzaCommandLine, MissingArgumentsAreEmpty)
{
    const CrunzaCommandLine operationOnly = CrunzaCommandLine::parse({"a"});
    EXPECT_EQ(operationOnly.operation(), CrunzaOperation::Archive);
    EXPECT_TRUE(operationOnly.SourcePath.isEmpty());
    EXPECT_TRUE(operationOnly.TargetPath.isEmpty());

    const CrunzaCommandLine noTarget = CrunzaCommandLine::parse({"e", "/in.zip"});
    EXPECT_EQ(noTarget.SourcePath, "/in.zip");
    EXPECT_TRUE(noTarget.TargetPath.isEmpty());

    // A fourth argument that is no size above 0 leaves the unpack limit as it is.
    const CrunzaCommandLine extra = CrunzaCommandLine::parse({"e", "/in.zip", "/dst", "/more"});
    EXPECT_EQ(extra.TargetPath, "/dst");
    EXPECT_EQ(extra.MaxUnpackBytes, ZipLimits::DefaultMaxTotalBytes);
    EXPECT_EQ(CrunzaCommandLine::parse({"e", "/in.zip", "/dst", "-5"}).MaxUnpackBytes,
              ZipLimits::DefaultMaxTotalBytes);
    EXPECT_EQ(CrunzaCommandLine::parse({"e", "/in.zip", "/dst", "1048576"}).MaxUnpackBytes, 1048576);
}

} // namespace
