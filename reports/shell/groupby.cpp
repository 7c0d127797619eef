#include "reports/shell/groupby.h"

#include "core/nameid.h"
#include "platform/db/dbquery.h"

#include <utility>

namespace {

// One dimension a report can group by: its key column and the name of a group in the list.
struct Dimension
{
    const char *item;
    const char *keyColumn;
    const char *nameColumn;
    const char *listName;  // the expression naming a group in the list
};

const Dimension Brand{"Brand", "BRANDLABEL_ID", "BRANDLABEL_NAME", "BRANDLABEL_NAME"};
const Dimension Category{"Category", "CATEGORY_ID", "CATEGORY_NAME", "CATEGORY_NAME"};
const Dimension Colour{"Colour", "COLOUR_ID", "COLOUR_NAME", "COLOUR_NAME"};
const Dimension Department{"Department", "DEPARTMENT_ID", "DEPARTMENT_NAME",
                           "COALESCE(CATEGORY_NAME, '') || ': ' || COALESCE(DEPARTMENT_NAME, '')"};
const Dimension Season{"Season", "SEASON_ID", "SEASON_NAME", "SEASON_NAME"};
const Dimension Supplier{"Supplier", "SUPPLIER_ID", "SUPPLIER_NAME", "SUPPLIER_NAME"};

// A report's item: the dimension, the label column it shows beside each line and that
// column's header (nullptr: the group-by text itself).
struct Item
{
    const Dimension *dimension;
    const char *labelColumn;
    const char *labelHeader;
};

QList<Item> itemsOf(GroupReport report)
{
    switch (report) {
    case GroupReport::Vendorscore:
        // The label column is set as for Shelfworth and never read; the header heads the
        // group column.
    case GroupReport::Shelfworth:
        return {{&Brand, "BRANDLABEL_NAME", nullptr},
                {&Category, "CATEGORY_NAME", nullptr},
                {&Department, "DEPARTMENT_NAME", nullptr},
                {&Supplier, "SUPPLIER_NAME", nullptr}};
    case GroupReport::Itemtally:
        return {{&Brand, "BRANDLABEL_NAME", nullptr},     {&Category, "BRANDLABEL_NAME", "Brand"},
                {&Colour, "BRANDLABEL_NAME", "Brand"},    {&Department, "DEPARTMENT_NAME", nullptr},
                {&Season, "SEASON_NAME", nullptr},        {&Supplier, "SUPPLIER_NAME", nullptr}};
    case GroupReport::Itemstand:
        return {{&Brand, "BRANDLABEL_NAME", nullptr},
                {&Category, "BRANDLABEL_NAME", "Brand"},
                {&Department, "BRANDLABEL_NAME", "Brand"},
                {&Supplier, "BRANDLABEL_NAME", "Brand"}};
    }
    return {};
}

// One row per key; the name of any product row of the key (the smallest), in name order with
// the key deciding between equal names.
QString groupListSql(const Dimension &dimension)
{
    return QStringLiteral("SELECT MIN(%1) AS FNAME, %2 FROM PRODUCTS GROUP BY %2 "
                          "ORDER BY MIN(%1) NULLS FIRST, %2 NULLS FIRST")
        .arg(QLatin1String(dimension.listName), QLatin1String(dimension.keyColumn));
}

// The products without a key: NULL, or '' where a hand edit or an import left an empty text in
// the ID column (the embedded database keeps it; the cast keeps the test valid on the server,
// whose integer column never holds it).
QString noKeyCondition(const QString &column)
{
    return QStringLiteral("(%1 IS NULL OR CAST(%1 AS VARCHAR(20)) = '')").arg(column);
}

} // namespace

QStringList GroupByItems(GroupReport report)
{
    QStringList items;
    for (const Item &item : itemsOf(report))
        items.append(QLatin1String(item.dimension->item));
    return items;
}

QString GroupByStartItem(GroupReport report)
{
    return report == GroupReport::Vendorscore ? QStringLiteral("Supplier") : QStringLiteral("Department");
}

GroupByDefinition GroupByFor(GroupReport report, int index)
{
    const QList<Item> items = itemsOf(report);
    if (index < 0 || index >= items.size())
        return {};
    const Item &item = items[index];
    GroupByDefinition groupBy;
    groupBy.GroupByIndex = quint8(index);
    groupBy.GroupByText = QLatin1String(item.dimension->item);
    groupBy.GroupKeyColumn = QLatin1String(item.dimension->keyColumn);
    groupBy.GroupLabelColumn = QLatin1String(item.labelColumn);
    groupBy.GroupLabelHeader = item.labelHeader ? QLatin1String(item.labelHeader) : groupBy.GroupByText;
    groupBy.GroupListSQL = groupListSql(*item.dimension);
    return groupBy;
}

SearchFilter GroupCondition(const GroupByDefinition &groupBy, const QString &key)
{
    SearchFilter condition;
    const QString column = QStringLiteral("PRODUCTS.") + groupBy.GroupKeyColumn;
    if (key.isEmpty()) {
        condition.text = noKeyCondition(column);
    } else {
        condition.text = column + QStringLiteral(" = :GROUP_KEY");
        condition.values.append({QStringLiteral(":GROUP_KEY"), key.toLongLong()});
    }
    return condition;
}

SearchFilter PickedGroupsCondition(const GroupByDefinition &groupBy, const PickedGroups &groups)
{
    const QString column = QStringLiteral("PRODUCTS.") + groupBy.GroupKeyColumn;
    SearchFilter condition;
    QStringList keys;
    bool withoutKey = false;
    for (const PickedGroup &group : groups) {
        if (group.key.isEmpty()) {
            withoutKey = true;
            continue;
        }
        const QString name = QStringLiteral(":GROUP_KEY_%1").arg(keys.size());
        keys.append(name);
        condition.values.append({name, group.key.toLongLong()});
    }
    QStringList parts;
    if (!keys.isEmpty())
        parts.append(column + QStringLiteral(" IN (") + keys.join(QStringLiteral(", ")) + u')');
    if (withoutKey)
        parts.append(noKeyCondition(column));
    // No group picked matches nothing.
    condition.text = parts.isEmpty() ? QStringLiteral("1 = 0") : u'(' + parts.join(QStringLiteral(" OR ")) + u')';
    return condition;
}

QString GroupKeyText(const QVariant &key)
{
    if (key.isNull() || key.toString().isEmpty())
        return QString();
    return QString::number(key.toLongLong());
}

QList<PickedGroups> GroupRuns(const PickedGroups &groups, int size)
{
    QList<PickedGroups> runs;
    for (qsizetype first = 0; first < groups.size(); first += size)
        runs.append(groups.mid(first, size));
    return runs;
}

int LoadGroupList(const GroupByDefinition &groupBy, QStringList &items, const ReportQueryRunner &runQuery,
                  DbQuery &query, QStringList *names)
{
    runQuery(groupBy.GroupListSQL, {}, query);
    items.clear();
    if (names)
        names->clear();
    bool emptyKeyListed = false;
    for (; !query.eof(); query.next()) {
        // NULL and '' are one group: the products without a key.
        const QString key = query.text(groupBy.GroupKeyColumn);
        if (key.isEmpty() && std::exchange(emptyKeyListed, true))
            continue;
        items.append(NameIdItem::format(query.text(QStringLiteral("FNAME")), key));
        if (names)
            names->append(query.text(QStringLiteral("FNAME")));
    }
    return int(items.size());
}

QString StringsValueAt(const QStringList &items, int index)
{
    return NameIdItem::parse(items.value(index)).value;
}

QString StringsNameAt(const QStringList &items, int index)
{
    return NameIdItem::parse(items.value(index)).name;
}

PickedGroups TickedGroups(const QStringList &items, const QList<bool> &ticked, const QStringList &names)
{
    PickedGroups groups;
    for (int index = 0; index < items.size(); ++index) {
        if (ticked.value(index))
            groups.append({index < names.size() ? names.at(index) : StringsNameAt(items, index), StringsValueAt(items, index)});
    }
    return groups;
}
