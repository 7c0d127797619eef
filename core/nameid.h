#pragma once

#include <QString>

// One line of a NAME=ID pick list: a name as stored, "=" and the row's ID. An ID never holds a
// "=", a name may ("SIZE=WRONG"): the line splits at its last "=".
struct NameIdItem
{
    QString name;
    QString value;

    // Splits at the last "="; a line without "=" has an empty name and an empty value.
    static NameIdItem parse(const QString &line);
    // name + "=" + id, the name as it is.
    static QString format(const QString &name, const QString &id);
};
