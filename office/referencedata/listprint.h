#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What an editor hands to its print form: a title, the column headings and one row of cells
// per printed line, in order.
struct ListPrint
{
    QString title;
    QStringList headings;
    QList<QStringList> rows;
    bool landscape = false;
};
