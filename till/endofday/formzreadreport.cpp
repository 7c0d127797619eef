#include "till/endofday/formzreadreport.h"

#include "till/endofday/reportgrid.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

TFormZReadReport::TFormZReadReport(TDMHWS &hws, QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_hws(hws)
{
    setObjectName(QStringLiteral("FormZReadReport"));
    TouchLook::dialogFrame(this);
    setWindowTitle(QStringLiteral("Z Read"));
    setFixedSize(694, 670);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Z Read"), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(24, 12, 24, 0);
    auto *sheet = new QWidget(this);
    sheet->setObjectName(QStringLiteral("PanelGrid"));
    sheet->setStyleSheet(QStringLiteral("#PanelGrid { background: white; border-radius: 12px; }"));
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(12, 12, 12, 12);
    StringGridZRead = ReportGrid::make(sheet, QStringLiteral("StringGridZRead"));
    StringGridZRead->setFixedSize(352, 499);
    sheetLayout->addWidget(StringGridZRead);
    middle->addWidget(sheet);
    middle->addStretch();
    auto *side = new QVBoxLayout;
    ButtonPrint = TouchLook::pictureKey(this, QStringLiteral("ButtonPrint"),
                                        style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Print"));
    ButtonUp = TouchLook::pictureKey(this, QStringLiteral("ButtonUp"), style()->standardIcon(QStyle::SP_ArrowUp),
                                     QStringLiteral("Up"));
    ButtonDown = TouchLook::pictureKey(this, QStringLiteral("ButtonDown"), style()->standardIcon(QStyle::SP_ArrowDown),
                                       QStringLiteral("Down"));
    side->addWidget(ButtonPrint);
    side->addStretch();
    side->addWidget(ButtonUp);
    side->addWidget(ButtonDown);
    middle->addLayout(side);
    layout->addLayout(middle);

    connect(ButtonPrint, &QAbstractButton::clicked, this, &TFormZReadReport::ButtonPrintClick);
    connect(ButtonUp, &QAbstractButton::clicked, this, &TFormZReadReport::ButtonUpClick);
    connect(ButtonDown, &QAbstractButton::clicked, this, &TFormZReadReport::ButtonDownClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormZReadReport::ButtonCloseClick);
}

void TFormZReadReport::ButtonPrintClick()
{
    if (printAgain)
        printAgain();
    m_hws.ParkCursor();
}

void TFormZReadReport::ButtonUpClick()
{
    ReportGrid::pageUp(StringGridZRead);
    m_hws.ParkCursor();
}

void TFormZReadReport::ButtonDownClick()
{
    ReportGrid::pageDown(StringGridZRead);
    m_hws.ParkCursor();
}

void TFormZReadReport::ButtonCloseClick()
{
    accept();
}
