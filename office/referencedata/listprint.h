#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One printed column of a list: its heading, its width on the page and whether its cells (a
// number) stand at the right.
struct ListPrintColumn
{
    QString heading;
    double widthMm = 30;
    bool alignRight = false;
};

// What an editor hands to its print form: a title, the columns and one row of cells per printed
// line, in order.
struct ListPrint
{
    QString title;
    QList<ListPrintColumn> columns;
    QList<QStringList> rows;
    bool landscape = false;

    QStringList headings() const
    {
        QStringList result;
        for (const ListPrintColumn &column : columns)
            result << column.heading;
        return result;
    }
};
