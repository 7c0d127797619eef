#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ProgramLauncher;

// One report of a report list: the title shown on its tile and the report program.
struct ReportEntry
{
    QString title;
    QString program;

    bool operator==(const ReportEntry &other) const = default;
};

// A report list file: lines taken in pairs, a title and then the program's bare file name in
// the programs' folder. The category lists are installed in "reports/" beside the programs;
// the user's favourites are FavouriteReports.txt in the back-office settings folder. Lines
// end with CR LF or LF; titles and names are used as written, without trimming.
class ReportList
{
public:
    // Reads the file. Entries whose program is not a bare name (no folder, no "..", no blank)
    // or is not in the programs' folder are dropped. A missing file is an empty list; a last
    // title without its program line, or a file that cannot be read, ends the reading with the
    // entries read so far and an error text.
    static ReportList read(const QString &path, const ProgramLauncher &launcher, QString *error);

    // Writes every line followed by CR LF into a new file that then replaces the old one, so a
    // failed save keeps the file as it was. False with an error text on failure.
    bool save(const QString &path, QString *error) const;

    // A program line that can only name a program directly inside the programs' folder.
    static bool isBareProgramName(const QString &name);

    const QList<ReportEntry> &entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const ReportEntry &at(int index) const { return m_entries.at(index); }
    QStringList lines() const;

    void append(const ReportEntry &entry) { m_entries.append(entry); }
    void removeAt(int index) { m_entries.removeAt(index); }
    void clear() { m_entries.clear(); }

private:
    QList<ReportEntry> m_entries;
};
