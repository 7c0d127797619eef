#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// The lines of a document (a purchase order, a price list) as a window loaded them, each by
// its key (the PLU), with the values the window may change. A save writes the lines as
// changes against these (added, changed, removed by this window); lines it did not touch are
// not written at all, so they keep what other desks saved and who saved them.
class LoadedLines
{
public:
    using Values = QMap<QString, QVariant>;

    void insert(const QString &key, const Values &values) { m_lines.insert(key, values); }
    void remove(const QString &key) { m_lines.remove(key); }
    bool contains(const QString &key) const { return m_lines.contains(key); }
    Values values(const QString &key) const { return m_lines.value(key); }
    QStringList keys() const { return m_lines.keys(); }
    int size() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear() { m_lines.clear(); }

private:
    QMap<QString, Values> m_lines;
};

// What a window did to its lines since loading, by key.
struct LineChanges
{
    QStringList added;
    QStringList changed;
    QStringList removed;

    bool isEmpty() const { return added.isEmpty() && changed.isEmpty() && removed.isEmpty(); }
    bool touches(const QString &key) const
    {
        return added.contains(key) || changed.contains(key) || removed.contains(key);
    }
};

// A line this save touches that another desk changed since the window loaded it.
struct LineClash
{
    enum class Kind {
        Changed,  // stored with other values than loaded
        Removed,  // loaded, no longer stored
        Added     // added here and by another desk too
    };
    QString key;
    Kind kind = Kind::Changed;
    LoadedLines::Values loaded;
    LoadedLines::Values stored;
};

namespace DocumentLines {

// Whether two lines' values are the same (values compared as LoadedRow::same does).
bool sameValues(const LoadedLines::Values &a, const LoadedLines::Values &b);

// The window's lines (current) against the loaded ones.
LineChanges changes(const LoadedLines &loaded, const LoadedLines &current);

// Of the lines the changes touch, those whose stored values (the lines read again inside the
// save's transaction) are no longer the loaded ones.
QList<LineClash> clashes(const LoadedLines &loaded, const LoadedLines &stored, const LineChanges &changes);

// The user keeps their own lines over the clashing ones: the loaded lines become the stored
// ones, so the next save writes exactly the window's lines over what they have seen.
void accept(LoadedLines &loaded, const QList<LineClash> &clashes);

} // namespace DocumentLines
