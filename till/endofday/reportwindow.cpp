#include "till/endofday/reportwindow.h"

#include "till/endofday/reportgrid.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

ReportWindow::ReportWindow(TDMHWS &hws, const QString &caption, const QString &gridName, int gridHeight,
                           QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_hws(hws)
{
    TouchLook::dialogFrame(this);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), caption, 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(24, 12, 24, 0);
    auto *sheet = new QWidget(this);
    sheet->setObjectName(QStringLiteral("PanelGrid"));
    sheet->setStyleSheet(QStringLiteral("#PanelGrid { background: white; border-radius: 12px; }"));
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(12, 12, 12, 12);
    Grid = ReportGrid::make(sheet, gridName);
    Grid->setFixedSize(352, gridHeight);
    sheetLayout->addWidget(Grid);
    middle->addWidget(sheet);
    middle->addStretch();
    auto *side = new QVBoxLayout;
    ButtonPrint = TouchLook::pictureKey(this, QStringLiteral("ButtonPrint"), style()->standardIcon(QStyle::SP_DialogSaveButton),
                                        QStringLiteral("Print"));
    side->addWidget(ButtonPrint);
    side->addStretch();
    middle->addLayout(side);
    layout->addLayout(middle);

    auto *paging = new QHBoxLayout;
    paging->setContentsMargins(24, 0, 24, 0);
    ButtonUp = TouchLook::pictureKey(this, QStringLiteral("ButtonUp"), style()->standardIcon(QStyle::SP_ArrowUp),
                                     QStringLiteral("Up"));
    ButtonDown = TouchLook::pictureKey(this, QStringLiteral("ButtonDown"), style()->standardIcon(QStyle::SP_ArrowDown),
                                       QStringLiteral("Down"));
    paging->addWidget(ButtonUp);
    paging->addStretch();
    paging->addWidget(ButtonDown);
    layout->addStretch();
    layout->addLayout(paging);

    connect(ButtonPrint, &QAbstractButton::clicked, this, [this] { ButtonPrintClick(); });
    connect(ButtonUp, &QAbstractButton::clicked, this, &ReportWindow::ButtonUpClick);
    connect(ButtonDown, &QAbstractButton::clicked, this, &ReportWindow::ButtonDownClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &ReportWindow::ButtonCloseClick);
}

void ReportWindow::ButtonUpClick()
{
    ReportGrid::pageUp(Grid);
    m_hws.ParkCursor();
}

void ReportWindow::ButtonDownClick()
{
    ReportGrid::pageDown(Grid);
    m_hws.ParkCursor();
}

void ReportWindow::ButtonCloseClick()
{
    accept();
}
