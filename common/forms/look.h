#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The one look of the system's forms, till and back office alike: the colours they name, the
// fonts and the helpers that colour a widget.
//
// Forms give colours as old-platform colour numbers: the low byte is red, the next green, the
// third blue (16768477 is red 221, green 221, blue 255).
inline QColor vclColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

constexpr int PaleBlue = 16768477;   // the background of the forms and dialogs
constexpr int LightGrey = 16053492;

namespace Look {

inline QColor paleBlue() { return vclColour(PaleBlue); }

// Verdana, the font of every form, at a size in pixels (the till's touch forms, the message
// boxes, the banners) or in points (the back-office editors).
QFont verdana(int pixelSize, bool bold = false);
QFont verdanaPoints(int pointSize, bool bold = false);

// A program's main window takes the whole of its screen but the task bar: maximised, and the
// screen's size also where no window manager maximises it.
void fillScreen(QWidget *window);
// Paints the widget's background in the colour (panels, labels, whole forms).
void fillBackground(QWidget *widget, const QColor &colour);
// Colours the field of an edit or a list (yellow while it has the focus, white else).
void fillField(QWidget *widget, const QColor &colour);
// The colour of the widget's text.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace Look
