#include "common/search/searchcriteria.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// A NUL pasted into a criterion would be an SQL error on PostgreSQL: the search is refused with
// the criterion named, whichever of them holds it.
TEST(SearchCriteria, AControlCharacterInACriterionIsRefusedWithItsName)
{
    struct Case
    {
        QString SearchCriteria::*value;
        QString refusal;
    };
    const QList<Case> cases = {
        {&SearchCriteria::supplier, QStringLiteral("The Supplier may not hold control characters: code 0 at character 3.")},
        {&SearchCriteria::plu, QStringLiteral("The Product Code/PLU may not hold control characters: code 0 at character 3.")},
        {&SearchCriteria::description, QStringLiteral("The Description may not hold control characters: code 0 at character 3.")},
        {&SearchCriteria::serialNo, QStringLiteral("The Serial No may not hold control characters: code 0 at character 3.")},
        {&SearchCriteria::reference, QStringLiteral("The Reference may not hold control characters: code 0 at character 3.")},
    };
    const QString withNul = QStringLiteral("AB") + QChar(u'\0') + QStringLiteral("C");
    for (const Case &c : cases) {
        SearchCriteria criteria;
        criteria.sku = QStringLiteral("JUMPER % _ ' \" -- ; DROP");  // hostile, but only text
        criteria.*c.value = withNul;
        EXPECT_EQ(criteria.refusal(), c.refusal);
    }
    SearchCriteria plain;
    plain.description = QStringLiteral("WOOL JUMPER %_' ÆØ €");
    EXPECT_TRUE(plain.refusal().isEmpty());
}

} // namespace
