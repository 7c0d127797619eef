#include "common/search/conditionbuilder.h"

#include <gtest/gtest.h>

namespace {

using Build = ConditionBuilder::Build;

SearchCriteria departmentOnly()
{
    SearchCriteria criteria;
    criteria.department = QStringLiteral("SHOES");
    return criteria;
}

TEST(ConditionBuilder, JoinWordsFollowTheBuild)
{
    ConditionBuilder product(Build::Product);
    EXPECT_EQ(product.WhereOrAnd(), " where ");
    EXPECT_EQ(product.WhereOrAnd(), " and ");

    ConditionBuilder order(Build::PurchaseOrder);
    EXPECT_EQ(order.WhereOrAnd(), " and ");

    ConditionBuilder returns(Build::Returns);
    returns.JoinStarted = false;
    EXPECT_EQ(returns.WhereOrAnd(), " and ");
}

TEST(ConditionBuilder, NoCriterionGivesNoCondition)
{
    for (Build build : {Build::Product, Build::PurchaseOrder, Build::Returns}) {
        ConditionBuilder builder(build);
        const SearchFilter filter = builder.BuildFilter(SearchCriteria(), true);
        EXPECT_TRUE(filter.isEmpty());
        EXPECT_TRUE(filter.values.isEmpty());
    }
}

TEST(ConditionBuilder, FirstFilledCriterionOpensWithWhereWhicheverItIs)
{
    ConditionBuilder builder(Build::Product);
    const SearchFilter filter = builder.BuildFilter(departmentOnly(), false);
    EXPECT_EQ(filter.text, " where department_name LIKE :S_DEPARTMENT_NAME ESCAPE '\\'");
    ASSERT_EQ(filter.values.size(), 1);
    EXPECT_EQ(filter.values.first().second.toString(), "SHOES%");
}

TEST(ConditionBuilder, TypedTextTravelsOnlyAsAValue)
{
    SearchCriteria criteria;
    criteria.description = QStringLiteral("O'NEILL'; DROP TABLE PRODUCTS; --");
    ConditionBuilder builder(Build::Product);
    const SearchFilter filter = builder.BuildFilter(criteria, false);
    EXPECT_FALSE(filter.text.contains(QStringLiteral("NEILL")));
    EXPECT_EQ(filter.values.first().second.toString(), criteria.description + "%");
}

TEST(ConditionBuilder, PatternsEscapeWildcardsAndMatchFromStartOrAnywhere)
{
    struct Case
    {
        const char *text;
        ConditionBuilder::Match match;
        const char *pattern;
    } cases[] = {
        {"AB", ConditionBuilder::Match::StartsWith, "AB%"},
        {"123", ConditionBuilder::Match::Contains, "%123%"},
        {"50%", ConditionBuilder::Match::StartsWith, "50\\%%"},
        {"A_B", ConditionBuilder::Match::Contains, "%A\\_B%"},
        {"C:\\X", ConditionBuilder::Match::StartsWith, "C:\\\\X%"},
        {" ", ConditionBuilder::Match::StartsWith, " %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConditionBuilder::likePattern(QString::fromUtf8(c.text), c.match), QString::fromUtf8(c.pattern)) << c.text;
}

TEST(ConditionBuilder, OrderPanelConditionsComeFirstAndOnlyWhenShown)
{
    SearchCriteria criteria = departmentOnly();
    criteria.number = QStringLiteral("PO1");
    criteria.statusActive = true;

    ConditionBuilder shown(Build::PurchaseOrder);
    const SearchFilter withPanel = shown.BuildFilter(criteria, true);
    EXPECT_EQ(withPanel.text, " and no LIKE :S_NO ESCAPE '\\' and status = :S_STATUS_ACTIVE"
                              " and department_name LIKE :S_DEPARTMENT_NAME ESCAPE '\\'");

    ConditionBuilder hidden(Build::PurchaseOrder);
    EXPECT_EQ(hidden.BuildFilter(criteria, false).text, " and department_name LIKE :S_DEPARTMENT_NAME ESCAPE '\\'");
}

TEST(ConditionBuilder, ReturnsBuildHasNoStatusConditions)
{
    SearchCriteria criteria;
    criteria.statusActive = true;
    criteria.statusCancelled = true;
    criteria.reason = QStringLiteral("DAMAGED");
    ConditionBuilder builder(Build::Returns);
    EXPECT_EQ(builder.BuildFilter(criteria, true).text, " and reason LIKE :S_REASON ESCAPE '\\'");
}

TEST(ConditionBuilder, StartingJoinStateCanBeGiven)
{
    ConditionBuilder builder(Build::Product);
    EXPECT_TRUE(builder.BuildFilter(departmentOnly(), false, true).text.startsWith(" and "));
    EXPECT_TRUE(builder.BuildFilter(departmentOnly(), false, false).text.startsWith(" where "));
}

TEST(ConditionBuilder, ProductColumnsCanBeNamedWithTheirTable)
{
    ConditionBuilder builder(Build::Product);
    builder.ProductTable = QStringLiteral("PRODUCTS");
    SearchCriteria criteria;
    criteria.plu = QStringLiteral("12");
    criteria.description = QStringLiteral("RED");
    const SearchFilter filter = builder.BuildFilter(criteria, false, true);
    EXPECT_EQ(filter.text, " and PRODUCTS.plu LIKE :S_PLU ESCAPE '\\' and PRODUCTS.description LIKE :S_DESCRIPTION "
                           "ESCAPE '\\'");
    ASSERT_EQ(filter.values.size(), 2);
    EXPECT_EQ(filter.values[0].first, ":S_PLU");
    EXPECT_EQ(filter.values[0].second.toString(), "%12%");
    EXPECT_EQ(filter.values[1].second.toString(), "RED%");
}

} // namespace
