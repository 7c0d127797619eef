#include "core/nameid.h"

NameIdItem NameIdItem::parse(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return {};
    return {line.left(equals), line.mid(equals + 1)};
}

QString NameIdItem::format(const QString &name, const QString &id)
{
    return shownName(name) + u'=' + id;
}

QString NameIdItem::shownName(const QString &name)
{
    QString shown = name;
    return shown.replace(u'=', u'-');
}
