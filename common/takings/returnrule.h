#pragma once

#include <QString>

// Which sale lines are returns, for every reader of a period's takings (the till's X read and
// Z read, the back office's Dayclose): a line is returned when its RETURN holds a return
// reason, whatever its kind (stock or open department); the till stores such a line with a
// negative quantity and negative amounts. Every other line is sold, so a period's sales only and
// returns only add up to its net sales. "Empty" is NULL or ''.
struct ReturnRule
{
    // SQL conditions on a line table; prefix names the table ("T.") or is empty.
    static QString returned(const QString &prefix = QString())
    {
        return prefix + QStringLiteral("RETURN <> ''");
    }
    static QString sold(const QString &prefix = QString())
    {
        return QStringLiteral("(%1RETURN IS NULL OR %1RETURN = '')").arg(prefix);
    }
};
