#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The file names of one folder, read once and then looked up ignoring case, for code that asks
// for many names in a large folder (a screen of product pictures among thousands of files).
// Lookups follow Paths::findCaseInsensitive: an exact spelling wins, otherwise the first name
// in sorted order that differs only in case. A name with a folder separator or ".." finds
// nothing. The index is a snapshot: call refresh() when the folder may have changed.
class FolderIndex
{
public:
    FolderIndex() = default;
    explicit FolderIndex(const QString &folder) { setFolder(folder); }

    // Reads the folder when it differs from the one indexed (an empty folder indexes nothing).
    void setFolder(const QString &folder);
    void refresh();
    const QString &folder() const { return m_folder; }

    // The full path of the file, or an empty string when the folder holds none of that name.
    QString find(const QString &name) const;

    // Whether a name taken from data can only name an entry directly inside a folder.
    static bool isPlainName(const QString &name);

private:
    QString m_folder;
    QString m_path;                              // the folder as found on disk
    bool m_read = false;
    QHash<QString, QStringList> m_byLowerName;   // lower-case name -> names in sorted order
};
