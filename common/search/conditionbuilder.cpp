/*
 * Turns search criteria into SQL condition text together with the parameter values it refers to.
 * Each filled criterion takes its joining word from WhereOrAnd, which advances JoinStarted, so
 * conditions must be built in the order in which they stand in the final query. JoinStarted
 * outlives a call: a builder used again goes on with " and " unless the state is set anew. The
 * static functions do the same work on a temporary builder and hand the state back to the caller.
 */
#include "common/search/conditionbuilder.h"

#include "platform/db/dbquery.h"

namespace {

// The name comes from the bare column, without its table: plu gives :S_PLU. A column used twice in
// one filter would therefore share one parameter.
QString parameterFor(const QString &column)
{
    return QStringLiteral(":S_") + column.toUpper();
}

} // namespace

ConditionBuilder::ConditionBuilder(Build build)
    : JoinStarted(build == Build::PurchaseOrder)
    , m_build(build)
{
}

QString ConditionBuilder::WhereOrAnd()
{
    // The returns build leaves here without touching JoinStarted, so its state stays as the caller
    // set it.
    if (m_build == Build::Returns || JoinStarted)
        return QStringLiteral(" and ");
    JoinStarted = true;
    return QStringLiteral(" where ");
}

QString ConditionBuilder::likePattern(const QString &text, Match match)
{
    // The text is escaped before the wildcards are added, otherwise they would be escaped too. For
    // example, ab becomes ab% or, with Contains, %ab%.
    const QString escaped = DbQuery::escapeLike(text);
    return match == Match::Contains ? QStringLiteral("%") + escaped + QStringLiteral("%")
                                    : escaped + QStringLiteral("%");
}

void ConditionBuilder::addLike(SearchFilter &filter, const QString &column, const QString &text, Match match)
{
    // Left before WhereOrAnd is called, so an empty criterion does not use up the one " where ".
    if (text.isEmpty())
        return;
    const QString parameter = parameterFor(column);
    const QString qualified = m_qualifyColumns && !ProductTable.isEmpty() ? ProductTable + QLatin1Char('.') + column : column;
    // The ESCAPE clause names a single backslash, which has to be the character escapeLike puts
    // before a wildcard.
    filter.text += WhereOrAnd() + qualified + QStringLiteral(" LIKE ") + parameter + QStringLiteral(" ESCAPE '\\'");
    filter.values.append({parameter, likePattern(text, match)});
}

void ConditionBuilder::addStatus(SearchFilter &filter, const SearchCriteria &criteria)
{
    QStringList states;
    if (criteria.statusActive)
        states.append(QStringLiteral("ACTIVE"));
    if (criteria.statusCancelled)
        states.append(QStringLiteral("CANCELLED"));
    // With neither box ticked the state is not restricted at all.
    if (states.isEmpty())
        return;

    // An order line has one state, so both boxes ticked can only mean "either of them".
    QStringList alternatives;
    for (const QString &state : std::as_const(states)) {
        const QString parameter = QStringLiteral(":S_STATUS_") + state;
        alternatives.append(QStringLiteral("status = ") + parameter);
        filter.values.append({parameter, state});
    }
    // The brackets are needed because AND binds tighter than OR: without them, the neighbouring
    // conditions would apply to only one of the two states.
    const QString condition = alternatives.size() == 1
        ? alternatives.first()
        : QStringLiteral("(") + alternatives.join(QStringLiteral(" or ")) + QStringLiteral(")");
    filter.text += WhereOrAnd() + condition;
}

SearchFilter ConditionBuilder::BuildFilter(const SearchCriteria &criteria, bool orderPanel)
{
    SearchFilter filter;
    if (orderPanel) {
        // The panel's columns never carry ProductTable, because only ProductFilter turns the
        // qualifying on.
        addLike(filter, QStringLiteral("no"), criteria.number, Match::StartsWith);
        addLike(filter, QStringLiteral("ref"), criteria.reference, Match::StartsWith);
        addLike(filter, QStringLiteral("reason"), criteria.reason, Match::StartsWith);
        if (m_build == Build::PurchaseOrder)
            addStatus(filter, criteria);
    }
    // Built after the panel's conditions, so the first product condition continues with " and " if
    // one of those was added.
    const SearchFilter products = ProductFilter(criteria);
    filter.text += products.text;
    filter.values += products.values;
    return filter;
}

SearchFilter ConditionBuilder::BuildFilter(const SearchCriteria &criteria, bool orderPanel, bool joinStarted)
{
    // Replaces the state set by the constructor: with false, even a purchase-order builder opens
    // with " where ".
    JoinStarted = joinStarted;
    return BuildFilter(criteria, orderPanel);
}

SearchFilter ConditionBuilder::ProductFilter(const SearchCriteria &criteria)
{
    SearchFilter filter;
    // Raised only for the calls below and lowered again before returning, so that a later
    // order-panel condition on the same builder stays unqualified.
    m_qualifyColumns = true;
    addLike(filter, QStringLiteral("supplier_name"), criteria.supplier, Match::StartsWith);
    addLike(filter, QStringLiteral("plu"), criteria.plu, Match::Contains);
    addLike(filter, QStringLiteral("sku"), criteria.sku, Match::StartsWith);
    addLike(filter, QStringLiteral("description"), criteria.description, Match::StartsWith);
    addLike(filter, QStringLiteral("category_name"), criteria.category, Match::StartsWith);
    addLike(filter, QStringLiteral("department_name"), criteria.department, Match::StartsWith);
    addLike(filter, QStringLiteral("brandlabel_name"), criteria.brandLabel, Match::StartsWith);
    addLike(filter, QStringLiteral("external_barcode"), criteria.externalBarcode, Match::Contains);
    addLike(filter, QStringLiteral("serial_no"), criteria.serialNo, Match::Contains);
    m_qualifyColumns = false;
    return filter;
}

QString ConditionBuilder::WhereOrAnd(Build build, bool &joinStarted)
{
    ConditionBuilder builder(build);
    builder.JoinStarted = joinStarted;
    const QString word = builder.WhereOrAnd();
    joinStarted = builder.JoinStarted;
    return word;
}

SearchFilter ConditionBuilder::BuildFilter(Build build, const SearchCriteria &criteria, bool orderPanel, bool &joinStarted)
{
    // The temporary builder has no ProductTable, so the columns are named without a table here.
    ConditionBuilder builder(build);
    const SearchFilter filter = builder.BuildFilter(criteria, orderPanel, joinStarted);
    // Handed back so the caller's next condition joins correctly: false turns to true once a
    // condition opened with " where ", and stays false if all criteria were empty.
    joinStarted = builder.JoinStarted;
    return filter;
}
