/*
 * Builds a title panel that is itself the label showing the title, with the logo and the exit
 * button laid over it in a row. Each widget is a child of the panel it is made for, so Qt deletes
 * it along with that panel.
 */
#include "titlebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace TitleBar {

QLabel *logo(QWidget *panel)
{
    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("ImageLogo"));
    image->setFixedSize(150, 65);
    image->setScaledContents(true);
    return image;
}

QToolButton *exitImage(QWidget *panel)
{
    auto *exit = new QToolButton(panel);
    exit->setObjectName(QStringLiteral("ImageExit"));
    exit->setAutoRaise(true);
    exit->setFixedSize(60, 60);
    exit->setIcon(panel->style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setIconSize(QSize(56, 56));
    exit->setFocusPolicy(Qt::NoFocus);
    return exit;
}

Parts make(QWidget *parent, const QString &title, int height, const QFont &font)
{
    Parts parts;
    parts.panel = new QLabel(title, parent);
    parts.panel->setObjectName(QStringLiteral("PanelTop"));
    // The text is centred over the whole label, not between logo and button, so their unequal
    // widths do not shift it.
    parts.panel->setAlignment(Qt::AlignCenter);
    parts.panel->setFixedHeight(height);
    parts.panel->setFont(font);
    auto *row = new QHBoxLayout(parts.panel);
    row->setContentsMargins(2, 2, 2, 2);
    parts.logo = logo(parts.panel);
    row->addWidget(parts.logo);
    // Takes up the spare width, which keeps the logo left and the button right.
    row->addStretch();
    parts.exit = exitImage(parts.panel);
    row->addWidget(parts.exit);
    return parts;
}

} // namespace TitleBar
