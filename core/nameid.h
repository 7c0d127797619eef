#pragma once

#include <QString>

// One line of a NAME=ID pick list: a display name, "=" and the row's ID.
struct NameIdItem
{
    QString name;
    QString value;

    // Splits at the first "="; a line without "=" has an empty name and an empty value.
    static NameIdItem parse(const QString &line);
    // name + "=" + id. A "=" inside the name is written as "-": left as it is, it would move
    // the split and the line would read back with the wrong ID.
    static QString format(const QString &name, const QString &id);
    // The name as a list line shows it ("=" as "-"). For display only: a name to keep or save is
    // read again by the line's ID.
    static QString shownName(const QString &name);
};
