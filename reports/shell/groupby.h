#pragma once

#include "reports/shell/reportformats.h"

#include "common/search/conditionbuilder.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DbQuery;

// The stock reports that group their figures by one dimension of the product file.
enum class GroupReport { Vendorscore, Shelfworth, Itemtally, Itemstand };

// The group definition a run works with, taken from the chosen "Group By:" item. Every column
// name comes from the fixed tables in groupby.cpp, never from input.
struct GroupByDefinition
{
    quint8 GroupByIndex = 0;
    QString GroupByText;       // "Supplier": titles the pick dialog and ends the printed title
    QString GroupKeyColumn;    // the PRODUCTS column of a group's key, an ID
    QString GroupLabelColumn;  // the PRODUCTS column shown beside each line
    QString GroupLabelHeader;  // its header (or the group column's)
    QString GroupListSQL;      // the groups: name as FNAME and the key, in name order

    bool isEmpty() const { return GroupKeyColumn.isEmpty(); }
};

// The items of a report's "Group By:" combo in order, and the one chosen at start.
QStringList GroupByItems(GroupReport report);
QString GroupByStartItem(GroupReport report);

// The definition of the item at the index of GroupByItems(report); an empty definition for an
// index outside the list.
GroupByDefinition GroupByFor(GroupReport report, int index);

// One ticked group of a pick: its name and its key.
struct PickedGroup
{
    QString name;
    QString key;
};
using PickedGroups = QList<PickedGroup>;

// The condition restricting PRODUCTS to one group: "PRODUCTS.<key> = :GROUP_KEY" with the key
// bound, or the products that have none (NULL or an empty text) for the group listed with an
// empty key.
SearchFilter GroupCondition(const GroupByDefinition &groupBy, const QString &key);

// The condition restricting PRODUCTS to all the picked groups at once, for a query that groups
// its rows by the key column: "(PRODUCTS.<key> IN (...) OR <no key>)", the keys bound, the part
// for the products without a key (NULL or '') only when the group listed with an empty key is
// picked. A report then runs one query per block for every group rather than one per group.
SearchFilter PickedGroupsCondition(const GroupByDefinition &groupBy, const PickedGroups &groups);

// A group's key as a grouped query returns it (an ID, or NULL for the products without a key)
// or as the pick list holds it (digits, or empty): the same text for the same group.
QString GroupKeyText(const QVariant &key);

// The picked groups in runs of at most size groups, in pick order: a report that holds a run's
// rows before writing them in pick order holds no more than one run at a time.
QList<PickedGroups> GroupRuns(const PickedGroups &groups, int size);

// Runs the group list query and replaces items with one NAME=ID line per group, in name order
// (a name holding "=" is written so that the line keeps its own key); the number of groups.
// names, when given, gets each group's name as stored, line for line (the lines show it changed).
int LoadGroupList(const GroupByDefinition &groupBy, QStringList &items, const ReportQueryRunner &runQuery,
                  DbQuery &query, QStringList *names = nullptr);

// The value part (after the first "=") and the name part (before it) of the line at the index.
QString StringsValueAt(const QStringList &items, int index);
QString StringsNameAt(const QStringList &items, int index);


// The ticked lines of a pick list in list order, each named by names (line for line) where given.
PickedGroups TickedGroups(const QStringList &items, const QList<bool> &ticked, const QStringList &names = {});

// One line of a group report: its cells and the figures its group's totals add up.
template <class Figures>
struct GroupLine
{
    QStringList cells;
    Figures figures;
};

// Writes the groups of one run in the order given, each group that has lines as its header
// row, its lines and its totals row, with two empty rows after it; the lines written are taken
// out of linesByGroup. Answers the sums of the groups written, for the report's overall row.
template <class Key, class Figures>
Figures WriteGroups(ReportGridCursor &cursor, const QList<Key> &order, QHash<Key, QList<GroupLine<Figures>>> &linesByGroup,
                    const QStringList &headerRow, const std::function<QStringList(const Figures &)> &totalsRow)
{
    Figures written{};
    for (const Key &key : order) {
        const QList<GroupLine<Figures>> lines = linesByGroup.take(key);
        if (lines.isEmpty())
            continue;
        cursor.write(headerRow);
        cursor.moveDown();
        Figures sums{};
        for (const GroupLine<Figures> &line : lines) {
            cursor.write(line.cells);
            cursor.moveDown();
            sums += line.figures;
        }
        cursor.write(totalsRow(sums));
        written += sums;
        cursor.moveDown(3);
    }
    return written;
}

// The keys of picked groups as grouped queries return them (GroupKeyText), in pick order.
inline QStringList GroupKeys(const PickedGroups &groups)
{
    QStringList keys;
    for (const PickedGroup &group : groups)
        keys << GroupKeyText(group.key);
    return keys;
}
