#pragma once

#include <QString>

// Where the system keeps its files, and path handling that tolerates values written for the
// old platform ("C:\\Brisko\\Images\\", "Logo.jpg" opened as "LOGO.JPG").
class Paths
{
public:
    // The common application-data folder: $PROGRAMDATA when set and not empty, otherwise the
    // user's application-data location. Settings live below it (Quorlan/BriskoBO,
    // Quorlan/briskopos).
    static QString commonAppDataFolder();

    // The folder holding the running program; the system starts its other programs from here.
    static QString programsFolder();

    // A path from a settings file with "\" separators turned into "/"; a trailing separator
    // is kept as it was written.
    static QString fromSettings(const QString &value);

    // Joins folder and name with exactly one "/" between them; either may use "\". An empty
    // folder gives name, an empty name gives folder (both with "/" separators).
    static QString join(const QString &folder, const QString &name);
    static QString join(const QString &folder, const QString &name, const QString &more);

    // The existing entry of folder whose name equals name ignoring case (an exact match wins);
    // an empty string when there is none. name may hold sub-folders ("Images/Logo.jpg"),
    // each level matched ignoring case. When several entries differ only in case, the first
    // in sorted order wins. A ".." level finds nothing: a name taken from data never leads
    // outside folder. folder itself is looked up as resolveCaseInsensitive does.
    static QString findCaseInsensitive(const QString &folder, const QString &name);

    // Like findCaseInsensitive for a full path; when nothing matches, returns path unchanged
    // so that callers can create the file under the name they asked for.
    static QString resolveCaseInsensitive(const QString &path);

    // Creates the folder and its parents; true when it exists afterwards.
    static bool ensureFolder(const QString &folder);
};
