#pragma once

#include <QString>

// Who may read the files the system makes. A file that holds passwords or card numbers (a
// database, the data poll's archive and work tables, a settings file with the database login)
// is kept to its owner's account wherever no other account needs it, and a settings file
// holding a password that others may read is told about.
class FileAccess
{
public:
    // Creates the file (empty) when it is missing, and leaves it readable and writable by its
    // owner only; false with error set when that cannot be done.
    static bool makeOwnerOnly(const QString &path, QString *error);
    // The folder, created when missing, open to its owner only.
    static bool makeFolderOwnerOnly(const QString &path, QString *error);
    // From now on every file and folder this program makes is its owner's only: for a program
    // whose files all hold such data (Crunza packs and unpacks the staff table).
    static void ownerOnlyFromNowOn();

    // Whether accounts other than the file's owner may read it.
    static bool othersMayRead(const QString &path);
    // "<path> holds the <secret>, but other users may read it. Allow only its owner to read it
    // (chmod 600 <path>)" when the file holds that secret and others may read it; otherwise an
    // empty string. The caller ends the sentence.
    static QString readableSecret(const QString &path, const QString &secret);
};
