#pragma once

#include <QString>

// user.txt in the back-office data folder: the user Backwing has logged in, handed to every
// program it starts. Line 1 the user name, line 2 the staff ID, each ending CR LF, nothing
// else. The file is readable and writable by its owner only, since it decides who a program
// runs as; a file that is not (or is a link, a FIFO ...) is refused when read.
class UserFile
{
public:
    explicit UserFile(const QString &dataPath);

    QString fileName() const { return m_fileName; }

    // Replaces any earlier file. On failure, errorText says why.
    bool write(const QString &userName, const QString &staffId, QString *errorText);

    // Two short lines: anything larger is no user file.
    static constexpr qint64 MaxSize = 4096;

    // What a read found: the lines present are filled in, the others stay empty.
    struct Contents
    {
        QString userName;
        QString staffId;
        int lines = 0;
        // The file is there but not trusted: a link, a FIFO or other entry that is no plain
        // file, too large, or a file of another user or one others may write.
        bool refused = false;
    };
    // False, with errorText, when the file is missing, refused or lacks a line; contents then
    // holds what was read before the error.
    bool read(Contents *contents, QString *errorText) const;

    // Whether an entry of the file's name is there, of any kind (a link to nowhere too).
    bool present() const;

    // Deletes the file (a link itself, never what it points to); a missing file or a failed
    // deletion is passed over.
    void remove() const;

private:
    QString m_fileName;
};
