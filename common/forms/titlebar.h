#pragma once

#include <QString>

class QFont;
class QLabel;
class QToolButton;
class QWidget;

// The title panel the back-office windows share: the title centred, the company logo at its
// left ("ImageLogo", which the program loads) and the exit image at its right ("ImageExit",
// which the window connects to its own close).
namespace TitleBar {

// The logo label, 150 by 65 pixels, the picture scaled into it.
QLabel *logo(QWidget *panel);
// The exit image: a 60-pixel button with the close icon that never takes the focus.
QToolButton *exitImage(QWidget *panel);

struct Parts
{
    QLabel *panel = nullptr;  // "PanelTop"
    QLabel *logo = nullptr;
    QToolButton *exit = nullptr;
};

// A whole title panel of the given height: logo, the title in the font, exit image.
Parts make(QWidget *parent, const QString &title, int height, const QFont &font);

} // namespace TitleBar
