#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The layout of one printed receipt line of the till: a text (a name, a label) at the left and
// figures (quantities, amounts) in columns after it, within the receipt's width. Figures are
// never cut and never run into each other or into the text: a figure too long for its column
// moves left, and the text gives way, cut to the room that is left. Every receipt the till
// prints (sales, gift and VAT receipts, X and Z reads, drawer slips, paper money) lays its
// lines out here.
class ReceiptLine
{
public:
    // A figure and the column (0-based) it starts in when there is room.
    struct Figure
    {
        QString text;
        int column = 0;
    };

    // The text, then the figures in their columns; an empty figure takes no room. The line is
    // at most width characters whenever the figures with a blank between each fit in it.
    static QString layout(const QString &text, const QList<Figure> &figures, int width);
    // The characters of text that such a line keeps.
    static int textRoom(const QList<Figure> &figures, int width);

    // A line longer than width, broken into lines of width characters: nothing of it is lost
    // to the printer, which prints the first width characters of a line only.
    static QStringList wrap(const QString &line, int width);
};
