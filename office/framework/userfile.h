#pragma once

#include <QString>

// user.txt in the back-office data folder: the user Backwing has logged in, handed to every
// program it starts. Line 1 the user name, line 2 the staff ID, each ending CR LF, nothing
// else. The file is readable and writable by its owner only, since it decides who a program
// runs as.
class UserFile
{
public:
    explicit UserFile(const QString &dataPath);

    QString fileName() const { return m_fileName; }

    // Replaces any earlier file. On failure, errorText says why.
    bool write(const QString &userName, const QString &staffId, QString *errorText);

    // What a read found: the lines present are filled in, the others stay empty.
    struct Contents
    {
        QString userName;
        QString staffId;
        int lines = 0;
    };
    // False, with errorText, when the file is missing or lacks a line; contents then holds
    // what was read before the error.
    bool read(Contents *contents, QString *errorText) const;

    // Deletes the file; a missing file or a failed deletion is passed over.
    void remove() const;

private:
    QString m_fileName;
};
