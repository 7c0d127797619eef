#include "office/framework/loadedlines.h"

#include "office/framework/meanwhile.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

LoadedLines lines(const QList<QPair<QString, qint64>> &quantities)
{
    LoadedLines result;
    for (const auto &[key, quantity] : quantities)
        result.insert(key, {{QStringLiteral("QTY"), quantity}});
    return result;
}

struct LinesCase
{
    const char *name;
    LoadedLines loaded;   // as the window loaded them
    LoadedLines current;  // as the window holds them at the save
    LoadedLines stored;   // as stored at the save
    QStringList added, changed, removed;
    QStringList clashing;
};

class DocumentLinesTest : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(DocumentLinesTest, ChangesAndClashes)
{
    const LinesCase &c = GetParam();
    const LineChanges changes = DocumentLines::changes(c.loaded, c.current);
    EXPECT_EQ(changes.added, c.added);
    EXPECT_EQ(changes.changed, c.changed);
    EXPECT_EQ(changes.removed, c.removed);
    QStringList clashing;
    for (const LineClash &clash : DocumentLines::clashes(c.loaded, c.stored, changes))
        clashing.append(clash.key);
    EXPECT_EQ(clashing, c.clashing);
}

INSTANTIATE_TEST_SUITE_P(
    , DocumentLinesTest,
    ::testing::Values(
        LinesCase{"Untouched", lines({{"A", 1}}), lines({{"A", 1}}), lines({{"A", 9}, {"B", 7}}), {}, {}, {}, {}},
        LinesCase{"AddedBesideAnotherDesksLine", lines({{"A", 1}}), lines({{"A", 1}, {"C", 2}}), lines({{"A", 1}, {"B", 7}}),
                  {"C"}, {}, {}, {}},
        LinesCase{"AddedByBothDesks", lines({}), lines({{"B", 2}}), lines({{"B", 7}}), {"B"}, {}, {}, {"B"}},
        LinesCase{"ChangedHereAndThere", lines({{"A", 1}}), lines({{"A", 3}}), lines({{"A", 5}}), {}, {"A"}, {}, {"A"}},
        LinesCase{"ChangedHereRemovedThere", lines({{"A", 1}}), lines({{"A", 3}}), lines({}), {}, {"A"}, {}, {"A"}},
        LinesCase{"RemovedHereChangedThere", lines({{"A", 1}}), lines({}), lines({{"A", 4}}), {}, {}, {"A"}, {"A"}},
        LinesCase{"RemovedHereUntouchedThere", lines({{"A", 1}}), lines({}), lines({{"A", 1}}), {}, {}, {"A"}, {}}),
    [](const ::testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

TEST(DocumentLines, AcceptingTheClashesLetsTheWindowsLinesWin)
{
    LoadedLines loaded = lines({{"A", 1}, {"B", 1}});
    const LoadedLines current = lines({{"A", 3}});
    const LoadedLines stored = lines({{"A", 5}, {"B", 2}});
    const QList<LineClash> clashes = DocumentLines::clashes(loaded, stored, DocumentLines::changes(loaded, current));
    ASSERT_EQ(clashes.size(), 2);
    DocumentLines::accept(loaded, clashes);
    EXPECT_TRUE(DocumentLines::clashes(loaded, stored, DocumentLines::changes(loaded, current)).isEmpty());
}

TEST(Meanwhile, DescribesWhatChangedInTheUsersTerms)
{
    const QList<ColumnChange> changes = {ColumnChange{QStringLiteral("RETAIL_PRICE"), QStringLiteral("45.0000"),
                                                      QStringLiteral("55.0000"), QStringLiteral("50.0000")}};
    EXPECT_EQ(Meanwhile::describe(changes, {{QStringLiteral("RETAIL_PRICE"), QStringLiteral("Retail price")}}),
              QStringLiteral("Retail price: 45.00 when you opened it, now 55.00 (yours: 50.00)"));
    const QList<LineClash> clashes = {LineClash{QStringLiteral("0000000100"), LineClash::Kind::Changed,
                                                {{QStringLiteral("QTY"), 5}}, {{QStringLiteral("QTY"), 7}}}};
    EXPECT_EQ(Meanwhile::describe(clashes, [](const QString &plu) { return QStringLiteral("PLU ") + plu; },
                                  {{QStringLiteral("QTY"), QStringLiteral("quantity")}}),
              QStringLiteral("PLU 0000000100: quantity 5 when you opened it, now quantity 7"));
}

} // namespace
