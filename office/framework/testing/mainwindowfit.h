#pragma once

#include "office/framework/dmdb.h"
#include "office/framework/screenfit.h"
#include "platform/messages/messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QTextEdit>

#include <iostream>
#include <memory>
#include <type_traits>

// The check every back-office program's main window passes (the build adds it to each program's
// tests): made as the program makes it and fitted to the smallest screen as the program does
// before it shows it, the window takes 1024x768, and every control in it can be reached there:
// it lies inside the window, or inside a scroll area that does (which scrolls to it).
namespace MainWindowFit {

// The scroll area a widget lies in (the innermost), or nullptr.
inline const QScrollArea *scrollAreaOf(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (const auto *area = qobject_cast<const QScrollArea *>(parent); area && area->widget()
            && area->widget()->isAncestorOf(widget))
            return area;
    }
    return nullptr;
}

inline bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget)
        // the picture buttons: a picture and its highlighted twin in one stack
        || qobject_cast<const QStackedWidget *>(widget);
}

// Whether the widget shows on the window, all of it but a sliver at most (a picture's frame a
// pixel short): no parent on the way to the window cuts more off.
inline bool wholeInView(const QWidget *widget, const QWidget *window)
{
    if (widget->width() <= 0 || widget->height() <= 0)
        return false;
    QRect part = widget->rect();
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        part.translate(w->pos());
        part = part.intersected(w->parentWidget()->rect());
    }
    return part.width() * 10 >= widget->width() * 9 && part.height() * 10 >= widget->height() * 9;
}

// The controls of the window that cannot be reached at its present size: a control must show
// whole, or lie in a scroll area that shows whole (it scrolls to the control).
inline QStringList unreachable(const QWidget &window)
{
    QStringList out;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window) || !isControl(widget) || qobject_cast<const QScrollBar *>(widget))
            continue;
        // Parts of a control (a combo's line edit, a spin box's buttons) go with it.
        bool part = false;
        for (const QWidget *parent = widget->parentWidget(); parent && parent != &window; parent = parent->parentWidget())
            part = part || (isControl(parent) && !qobject_cast<const QStackedWidget *>(parent));
        if (part)
            continue;
        const QScrollArea *area = scrollAreaOf(widget, &window);
        if (wholeInView(area ? static_cast<const QWidget *>(area) : widget, &window))
            continue;
        const QRect where(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        out << QStringLiteral("%1 (%2) at %3,%4 %5x%6")
                   .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                   .arg(where.x())
                   .arg(where.y())
                   .arg(where.width())
                   .arg(where.height());
    }
    return out;
}

template <class Window>
std::unique_ptr<Window> make()
{
    if constexpr (std::is_constructible_v<Window, QStringList>)
        return std::make_unique<Window>(QStringList());
    else
        return std::make_unique<Window>();
}

template <class Window>
void expectFitsTheSmallestScreen()
{
    ScriptedMessages messages;  // a start-up check that fails is answered, not shown
    Office::TDMDB dataModule;
    std::unique_ptr<Window> window = make<Window>();
    const QSize designed = window->minimumSizeHint();
    FitToScreen(*window, SmallestScreen);
    // Told, not failed: a window that needed the whole-window scroll area.
    if (window->template findChild<QScrollArea *>(QStringLiteral("ScreenFit")))
        std::cout << "scrolls as a whole: needs " << designed.width() << "x" << designed.height() << "\n";
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->setWindowState(Qt::WindowNoState);
    window->resize(SmallestScreen);
    window->show();
    QApplication::processEvents();
    const QSize needs = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(needs.width(), SmallestScreen.width());
    EXPECT_LE(needs.height(), SmallestScreen.height());
    EXPECT_EQ(window->size(), SmallestScreen);
    const QStringList out = unreachable(*window);
    EXPECT_TRUE(out.isEmpty()) << "out of reach at 1024x768:\n" << out.join(QLatin1Char('\n')).toStdString();
    window->hide();
}

} // namespace MainWindowFit
