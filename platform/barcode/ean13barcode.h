#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace Barcode {

// One encoded EAN-13 symbol as libzint lays it out, in its own units (one unit = one module,
// the narrowest bar): the bars and, when asked for, the digits under them.
struct Ean13Symbol
{
    struct Digits
    {
        QPointF baseline;     // where the text stands: centre of its baseline
        double size = 0;      // font size in units
        QString text;
    };
    QList<QRectF> bars;
    QList<Digits> digits;
    QSizeF size;   // the whole symbol, bars and digits
    QString code;  // the thirteen digits encoded, check digit included
};

using SymbolPointer = std::shared_ptr<const Ean13Symbol>;

// The EAN-13 of twelve digits; libzint computes the check digit. Any other text (a wrong length,
// anything but digits) or a text libzint refuses gives no symbol and, in error, why. Symbols are
// kept for reuse: a label print asks for the same code many times.
SymbolPointer encodeEan13(const QString &twelveDigits, bool withDigits, QString *error = nullptr);

// Draws the symbol black on a transparent ground, filling the box: at 0 degrees the bars run
// across the box's width; at 90 or 270 the symbol is turned so its length runs along the box's
// height; any other angle turns the symbol about the box's centre. Angles are clockwise as the
// page is seen.
void paint(QPainter &painter, const QRectF &box, const Ean13Symbol &symbol, int angleDegrees);

} // namespace Barcode
