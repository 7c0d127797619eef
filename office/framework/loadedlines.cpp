#include "office/framework/loadedlines.h"

#include "office/framework/loadedrow.h"

namespace DocumentLines {

bool sameValues(const LoadedLines::Values &a, const LoadedLines::Values &b)
{
    QStringList columns = a.keys();
    for (const QString &column : b.keys()) {
        if (!columns.contains(column))
            columns.append(column);
    }
    for (const QString &column : columns) {
        if (!LoadedRow::same(a.value(column), b.value(column)))
            return false;
    }
    return true;
}

LineChanges changes(const LoadedLines &loaded, const LoadedLines &current)
{
    LineChanges changes;
    for (const QString &key : current.keys()) {
        if (!loaded.contains(key))
            changes.added.append(key);
        else if (!sameValues(loaded.values(key), current.values(key)))
            changes.changed.append(key);
    }
    for (const QString &key : loaded.keys()) {
        if (!current.contains(key))
            changes.removed.append(key);
    }
    return changes;
}

QList<LineClash> clashes(const LoadedLines &loaded, const LoadedLines &stored, const LineChanges &changes)
{
    QList<LineClash> found;
    for (const QString &key : changes.added) {
        if (stored.contains(key))
            found.append(LineClash{key, LineClash::Kind::Added, {}, stored.values(key)});
    }
    for (const QStringList *touched : {&changes.changed, &changes.removed}) {
        for (const QString &key : *touched) {
            if (!stored.contains(key))
                found.append(LineClash{key, LineClash::Kind::Removed, loaded.values(key), {}});
            else if (!sameValues(loaded.values(key), stored.values(key)))
                found.append(LineClash{key, LineClash::Kind::Changed, loaded.values(key), stored.values(key)});
        }
    }
    return found;
}

void accept(LoadedLines &loaded, const QList<LineClash> &clashes)
{
    for (const LineClash &clash : clashes) {
        if (clash.kind == LineClash::Kind::Removed)
            loaded.remove(clash.key);
        else
            loaded.insert(clash.key, clash.stored);
    }
}

} // namespace DocumentLines
