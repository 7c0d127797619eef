#include "core/nameid.h"

NameIdItem NameIdItem::parse(const QString &line)
{
    const qsizetype equals = line.lastIndexOf(u'=');
    if (equals < 0)
        return {};
    return {line.left(equals), line.mid(equals + 1)};
}

QString NameIdItem::format(const QString &name, const QString &id)
{
    return name + u'=' + id;
}
