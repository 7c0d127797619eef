#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The tills a data poll serves: Tills.txt in the poll folder, one till a line, its name, "=",
// and its share, the till's root folder (a mounted share or a local folder; "\" is read as "/").
// Names are compared ignoring case and kept unique by the editing rules below; lines keep the
// order in which they were added, which is the order a run serves them in.
class TillList
{
public:
    static const QString FileName;          // "Tills.txt"
    // Where the tills' shares are mounted on the back-office machine: a new till's default
    // share is <ShareMountFolder>/<name>/briskoPOS/.
    static const QString ShareMountFolder;  // "/mnt/tills"
    // The longest till name and share a line may hold; a line beyond them is no till.
    static constexpr int MaxNameLength = 64;
    static constexpr int MaxShareLength = 4096;  // the system's own limit on a path
    // Tills.txt is read whole; a file beyond this is refused rather than read.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    TillList() = default;
    explicit TillList(QStringList lines) : m_lines(std::move(lines)) {}

    // Reads the file (UTF-8, or the old code page) as a plain regular file of at most
    // MaxFileSize bytes: a link, FIFO, device or larger file is refused at once, with error set,
    // and the list is kept. A missing file is an empty list, read successfully. Lines that are
    // no till (a name or share too long, control characters) are left out and told in skipped().
    bool load(const QString &file, QString *error = nullptr);
    // The lines the last load left out: "Tills.txt line n: why" (the first few, then a count).
    const QStringList &skipped() const { return m_skipped; }
    // Writes the whole list under a temporary name, then renames it into place (CR LF lines).
    bool save(const QString &file, QString *error = nullptr) const;

    const QStringList &lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }

    // The name part of a line (before the first "="); empty outside the list.
    QString tillName(int index) const;
    // The share of the till named by that line: the value of the first line with that name
    // (a hand-edited file may repeat a name); empty when the name is empty.
    QString tillShare(int index) const;
    // The first line whose name equals name ignoring case, or -1.
    int findTillByName(const QString &name) const;

    // The till's root folder for a share as written in the file.
    static QString tillRoot(const QString &share);
    static QString defaultShare(const QString &name);
    static QString line(const QString &name, const QString &share) { return name + QLatin1Char('=') + share; }

    // The editing rules of the till list dialog. Each returns the refusal to show, empty when
    // the change was made. Texts are taken as entered.
    QString add(const QString &name, const QString &share);
    QString edit(int selected, const QString &name, const QString &share);
    QString remove(int selected);
    // "There are no Tills to clear!" for an empty list; otherwise empties it (the dialog has
    // asked first).
    QString clear();

private:
    static QString checkEntry(const QString &name, const QString &share);
    // Why a line read from the file is no till; empty when it is one.
    static QString lineRefusal(const QString &line);
    void changed() { m_firstByName.clear(); }

    QStringList m_lines;
    QStringList m_skipped;
    // The first line of each name (case folded), made when first asked: a run looks up every
    // till, which must not cost the whole list each time.
    mutable QHash<QString, int> m_firstByName;
};
