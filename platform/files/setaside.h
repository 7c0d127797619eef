#pragma once

#include <QString>

#include <functional>

// Moves a file that cannot be used out of the way under a name of its own, for the support
// person to look at: a damaged delivery, a card terminal's file that was refused. The entry is
// renamed itself (a link, FIFO or folder too), never opened or followed, and never over an
// entry already there.
class SetAside
{
public:
    // Renames path to the first of candidate(1), candidate(2), ... that no entry holds; the
    // new path, or an empty string when it could not be renamed.
    static QString rename(const QString &path, const std::function<QString(int attempt)> &candidate);

    // "<path>.<tag>-<yyyyMMdd-hhmmss-zzz>", then "...-2", "...-3": a name beside the file
    // that keeps its own.
    static QString taggedName(const QString &path, const QString &tag, const QString &stamp, int attempt);
};
