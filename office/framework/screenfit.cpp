#include "office/framework/screenfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

void FitToScreen(QWidget &window, const QSize &screen)
{
    QLayout *content = window.layout();
    if (!content)
        return;
    const QSize needed = content->totalMinimumSize().expandedTo(window.minimumSize());
    if (needed.width() <= screen.width() && needed.height() <= screen.height())
        return;
    // The layout moves with its widgets onto a page inside the scroll area (setLayout takes a
    // layout off the widget that held it).
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ScreenFitPage"));
    page->setLayout(content);
    auto *area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("ScreenFit"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    auto *frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(area);
    window.setMinimumSize(0, 0);
}

QSize ScreenRoom()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : SmallestScreen;
}
