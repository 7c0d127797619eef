/*
 * Makes the fonts, sizes the main window and colours widgets through their palettes. Each colour
 * helper copies the widget's palette, changes one role and sets it back, so colours set earlier
 * for other roles stay.
 */
#include "common/forms/look.h"

#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace Look {

QFont verdana(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont verdanaPoints(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Verdana"), pointSize);
    font.setBold(bold);
    return font;
}

void fillScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    // Adding the flag keeps the other window states that are already set.
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without this a plain child widget does not paint its Window colour and its parent shows
    // through.
    widget->setAutoFillBackground(true);
}

void fillField(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace Look
