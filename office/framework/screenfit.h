#pragma once

#include <QSize>

class QWidget;

// The smallest screen a back-office program is used on.
inline constexpr QSize SmallestScreen(1024, 768);

// Lets a main window whose layout needs more room than the screen has shrink to the screen:
// its content moves into a scroll area ("ScreenFit"), so every control stays within reach. A
// window that fits is left as it is. Called once, before the window is first shown.
void FitToScreen(QWidget &window, const QSize &screen);

// The room a main window has on this machine's screen (the primary screen's available
// geometry); SmallestScreen when there is no screen.
QSize ScreenRoom();
