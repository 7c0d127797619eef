#include "reports/shell/groupby.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupBy, ItemsAndStartItemOfEveryReport)
{
    const QStringList four{"Brand", "Category", "Department", "Supplier"};
    EXPECT_EQ(GroupByItems(GroupReport::Vendorscore), four);
    EXPECT_EQ(GroupByItems(GroupReport::Shelfworth), four);
    EXPECT_EQ(GroupByItems(GroupReport::Itemstand), four);
    EXPECT_EQ(GroupByItems(GroupReport::Itemtally),
              (QStringList{"Brand", "Category", "Colour", "Department", "Season", "Supplier"}));
    EXPECT_EQ(GroupByStartItem(GroupReport::Vendorscore), "Supplier");
    for (GroupReport report : {GroupReport::Shelfworth, GroupReport::Itemtally, GroupReport::Itemstand})
        EXPECT_EQ(GroupByStartItem(report), "Department");
}

TEST(GroupBy, DefinitionsComeFromTheFixedTables)
{
    struct Case
    {
        GroupReport report;
        const char *item;
        const char *key;
        const char *label;
        const char *header;
    };
    const Case cases[] = {
        {GroupReport::Vendorscore, "Supplier", "SUPPLIER_ID", "SUPPLIER_NAME", "Supplier"},
        {GroupReport::Vendorscore, "Brand", "BRANDLABEL_ID", "BRANDLABEL_NAME", "Brand"},
        {GroupReport::Shelfworth, "Department", "DEPARTMENT_ID", "DEPARTMENT_NAME", "Department"},
        {GroupReport::Shelfworth, "Category", "CATEGORY_ID", "CATEGORY_NAME", "Category"},
        {GroupReport::Itemtally, "Brand", "BRANDLABEL_ID", "BRANDLABEL_NAME", "Brand"},
        {GroupReport::Itemtally, "Category", "CATEGORY_ID", "BRANDLABEL_NAME", "Brand"},
        {GroupReport::Itemtally, "Colour", "COLOUR_ID", "BRANDLABEL_NAME", "Brand"},
        {GroupReport::Itemtally, "Department", "DEPARTMENT_ID", "DEPARTMENT_NAME", "Department"},
        {GroupReport::Itemtally, "Season", "SEASON_ID", "SEASON_NAME", "Season"},
        {GroupReport::Itemtally, "Supplier", "SUPPLIER_ID", "SUPPLIER_NAME", "Supplier"},
        {GroupReport::Itemstand, "Brand", "BRANDLABEL_ID", "BRANDLABEL_NAME", "Brand"},
        {GroupReport::Itemstand, "Department", "DEPARTMENT_ID", "BRANDLABEL_NAME", "Brand"},
        {GroupReport::Itemstand, "Supplier", "SUPPLIER_ID", "BRANDLABEL_NAME", "Brand"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const int index = int(GroupByItems(c.report).indexOf(QString::fromLatin1(c.item)));
        const GroupByDefinition groupBy = GroupByFor(c.report, index);
        EXPECT_EQ(groupBy.GroupByIndex, index);
        EXPECT_EQ(groupBy.GroupByText, c.item);
        EXPECT_EQ(groupBy.GroupKeyColumn, c.key);
        EXPECT_EQ(groupBy.GroupLabelColumn, c.label);
        EXPECT_EQ(groupBy.GroupLabelHeader, c.header);
    }
    EXPECT_TRUE(GroupByFor(GroupReport::Itemstand, 4).isEmpty());
    EXPECT_TRUE(GroupByFor(GroupReport::Itemstand, -1).isEmpty());
}

TEST(GroupBy, PercentOfAZeroWholeIsZero)
{
    EXPECT_DOUBLE_EQ(PercentOf(1, 4), 25.0);
    EXPECT_DOUBLE_EQ(PercentOf(-3, 4), -75.0);
    EXPECT_DOUBLE_EQ(PercentOf(5, 0), 0.0);
}

TEST(GroupBy, NamesAndKeysOfPickedLines)
{
    const QStringList items{"A=B - SHIRTS=7", "=", "KNIT=3", "NOKEY="};
    EXPECT_EQ(StringsNameAt(items, 0), "A=B - SHIRTS");  // split at the last "=": a name may hold one
    EXPECT_EQ(StringsValueAt(items, 2), "3");
    EXPECT_EQ(StringsValueAt(items, 3), "");
    EXPECT_EQ(StringsValueAt(items, 9), "");
    const PickedGroups groups = TickedGroups(items, {false, true, true, true});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[1].name, "KNIT");
    EXPECT_EQ(groups[1].key, "3");
    EXPECT_EQ(groups[2].key, "");
}

TEST(GroupBy, ConditionBindsTheKeyOrAsksForNoKey)
{
    const GroupByDefinition groupBy = GroupByFor(GroupReport::Itemtally, 3);
    const SearchFilter keyed = GroupCondition(groupBy, QStringLiteral("12"));
    EXPECT_EQ(keyed.text, "PRODUCTS.DEPARTMENT_ID = :GROUP_KEY");
    ASSERT_EQ(keyed.values.size(), 1);
    EXPECT_EQ(keyed.values[0].second.toLongLong(), 12);
    const SearchFilter none = GroupCondition(groupBy, QString());
    EXPECT_EQ(none.text, "(PRODUCTS.DEPARTMENT_ID IS NULL OR CAST(PRODUCTS.DEPARTMENT_ID AS VARCHAR(20)) = '')");
    EXPECT_TRUE(none.values.isEmpty());
}

class GroupList : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        product("P1", 7, "ZEBRA=KNIT", 3, "WOMENSWEAR", 30, "TOPS");
        product("P2", 5, "ALDER", 3, "WOMENSWEAR", 31, "DRESSES");
        product("P3", 7, "ZEBRA=KNIT", 4, "MENSWEAR", 32, "TOPS");
        product("P4", std::nullopt, "", std::nullopt, "", std::nullopt, "");
        product("P5", 9, "ALDER", 4, "MENSWEAR", 33, "");
    }

    void product(const char *plu, std::optional<int> supplier, const char *supplierName, std::optional<int> category,
                 const char *categoryName, std::optional<int> department, const char *departmentName)
    {
        DbQuery insert(session(), QStringLiteral(
            "INSERT INTO PRODUCTS (PLU, SUPPLIER_ID, SUPPLIER_NAME, CATEGORY_ID, CATEGORY_NAME, DEPARTMENT_ID, "
            "DEPARTMENT_NAME) VALUES (:PLU, :SUPPLIER, :SUPPLIER_NAME, :CATEGORY, :CATEGORY_NAME, :DEPARTMENT, "
            ":DEPARTMENT_NAME)"));
        const auto id = [](std::optional<int> value) { return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int)); };
        insert.bindValue(QStringLiteral("PLU"), QString::fromLatin1(plu));
        insert.bindValue(QStringLiteral("SUPPLIER"), id(supplier));
        insert.bindValue(QStringLiteral("SUPPLIER_NAME"), QString::fromLatin1(supplierName));
        insert.bindValue(QStringLiteral("CATEGORY"), id(category));
        insert.bindValue(QStringLiteral("CATEGORY_NAME"), QString::fromLatin1(categoryName));
        insert.bindValue(QStringLiteral("DEPARTMENT"), id(department));
        insert.bindValue(QStringLiteral("DEPARTMENT_NAME"), QString::fromLatin1(departmentName));
        insert.exec();
    }

    // The PLUs of the products the condition admits, in order.
    QStringList plusOf(const SearchFilter &condition)
    {
        DbQuery query(session());
        query.run(QStringLiteral("SELECT PLU FROM PRODUCTS WHERE ") + condition.text + QStringLiteral(" ORDER BY PLU"),
                  condition.values);
        QStringList found;
        for (; !query.eof(); query.next())
            found << query.text(QStringLiteral("PLU"));
        return found;
    }

    QStringList list(GroupReport report, const char *item)
    {
        const GroupByDefinition groupBy = GroupByFor(report, int(GroupByItems(report).indexOf(QString::fromLatin1(item))));
        DbQuery query(session());
        QStringList items{"left over"};
        const int count = LoadGroupList(groupBy, items, [](const QString &sql, const DbParams &params, DbQuery &q) {
            q.run(sql, params);
        }, query);
        EXPECT_EQ(count, items.size());
        return items;
    }
};

TEST_P(GroupList, OneLinePerKeyInNameOrderWithTheEmptyKeyFirst)
{
    struct Case
    {
        GroupReport report;
        const char *item;
        QStringList lines;
    };
    const Case cases[] = {
        // Two suppliers share a name: the key decides; a "=" in a name does not move the key.
        {GroupReport::Vendorscore, "Supplier", {"=", "ALDER=5", "ALDER=9", "ZEBRA=KNIT=7"}},
        {GroupReport::Shelfworth, "Category", {"=", "MENSWEAR=4", "WOMENSWEAR=3"}},
        // Category, ": " and department; an empty part reads empty.
        {GroupReport::Itemtally, "Department", {": =", "MENSWEAR: =33", "MENSWEAR: TOPS=32", "WOMENSWEAR: DRESSES=31",
                                                "WOMENSWEAR: TOPS=30"}},
        {GroupReport::Itemtally, "Season", {"="}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(list(c.report, c.item), c.lines);
    }
}

TEST_P(GroupList, TheEmptyKeyMatchesTheProductsWithoutOne)
{
    const GroupByDefinition groupBy = GroupByFor(GroupReport::Shelfworth, 3);  // Supplier
    for (const auto &[key, plus] : {std::pair<QString, QStringList>{QString(), {"P4"}}, {"7", {"P1", "P3"}}}) {
        EXPECT_EQ(plusOf(GroupCondition(groupBy, key)), plus);
    }
}

// A hand edit or an import can leave '' in an ID column of the embedded database; those products
// belong to the group without a key, as those holding NULL do.
TEST_P(GroupList, AnEmptyTextKeyIsTheEmptyKey)
{
    if (isPostgres())
        GTEST_SKIP() << "PostgreSQL's integer ID columns cannot hold an empty text";
    execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, SUPPLIER_ID, SUPPLIER_NAME) VALUES ('P6', '', '')"));
    EXPECT_EQ(list(GroupReport::Vendorscore, "Supplier"), (QStringList{"=", "ALDER=5", "ALDER=9", "ZEBRA=KNIT=7"}));

    const GroupByDefinition groupBy = GroupByFor(GroupReport::Vendorscore, 3);  // Supplier
    EXPECT_EQ(plusOf(GroupCondition(groupBy, QString())), (QStringList{"P4", "P6"}));
    EXPECT_EQ(plusOf(PickedGroupsCondition(groupBy, {{"ZEBRA", "7"}, {"", ""}})), (QStringList{"P1", "P3", "P4", "P6"}));
    EXPECT_EQ(plusOf(PickedGroupsCondition(groupBy, {{"ZEBRA", "7"}})), (QStringList{"P1", "P3"}));
}

INSTANTIATE_DATABASE_TEST(GroupList);

} // namespace
