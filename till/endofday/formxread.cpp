#include "till/endofday/formxread.h"

#include "common/dialogs/waitclass.h"
#include "platform/messages/messages.h"
#include "till/endofday/readreceipts.h"
#include "till/endofday/reportgrid.h"
#include "till/endofday/tillqueryrunner.h"
#include "till/endofday/xreadsections.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

TFormXRead::TFormXRead(TDMHWS &hws, Till::TDMDB &db, QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_hws(hws)
    , m_db(db)
{
    setObjectName(QStringLiteral("FormXRead"));
    TouchLook::dialogFrame(this);
    setWindowTitle(QStringLiteral("X Read"));
    setFixedSize(695, 667);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);

    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("X Read"), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(24, 12, 24, 0);
    auto *sheet = new QWidget(this);
    sheet->setObjectName(QStringLiteral("PanelGrid"));
    sheet->setStyleSheet(QStringLiteral("#PanelGrid { background: white; border-radius: 12px; }"));
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(12, 12, 12, 12);
    StringGridXRead = ReportGrid::make(sheet, QStringLiteral("StringGridXRead"));
    StringGridXRead->setFixedSize(352, 420);
    sheetLayout->addWidget(StringGridXRead);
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

    connect(ButtonPrint, &QAbstractButton::clicked, this, &TFormXRead::ButtonPrintClick);
    connect(ButtonUp, &QAbstractButton::clicked, this, &TFormXRead::ButtonUpClick);
    connect(ButtonDown, &QAbstractButton::clicked, this, &TFormXRead::ButtonDownClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormXRead::ButtonCloseClick);
}

bool TFormXRead::FormShow()
{
    ReceiptStamp = ReportLayout::stamp(now());
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait... Querying for X Read Information..."));
    LoadSettings();
    try {
        ReportGrid::fill(StringGridXRead, BuildSections());
        return true;
    } catch (const ReportQueryFailed &) {
        return false;  // the data module showed the error
    }
}

void TFormXRead::LoadSettings()
{
    Switches = XZSwitches::load(m_hws.Settings->GetDataPath());
}

ReportRows TFormXRead::BuildSections()
{
    return XReadSections(tillQueryRunner(m_db), m_db.DBQueryLocal1).Build(Switches);
}

QString TFormXRead::ReceiptPath() const
{
    return m_hws.ReceiptsFolder(QStringLiteral("XRead")) + ReceiptStamp + QStringLiteral(".TXT");
}

void TFormXRead::SaveXReadReceipt()
{
    try {
        QStringList title;
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(title, QString());
        QStringList cardLines;
        m_hws.AddPDQReport(cardLines, true);
        ReadReceipts::Save(ReceiptPath(), ReadReceipts::XRead(title, PanelTop->text(), ReceiptStamp,
                                                               ReportGrid::rows(StringGridXRead), cardLines,
                                                               m_db.FirstName));
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormXRead::SaveXReadReceipt") + TDMHWS::ExceptionMessage(exception),
                      QStringLiteral("Message"));
    }
}

void TFormXRead::ButtonPrintClick()
{
    SaveXReadReceipt();
    // A file that could not be saved is reported by the printing as missing.
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintXReadReceipt(ReceiptStamp);
    m_hws.ParkCursor();
}

void TFormXRead::ButtonUpClick()
{
    ReportGrid::pageUp(StringGridXRead);
    m_hws.ParkCursor();
}

void TFormXRead::ButtonDownClick()
{
    ReportGrid::pageDown(StringGridXRead);
    m_hws.ParkCursor();
}

void TFormXRead::ButtonCloseClick()
{
    accept();
}

bool runXRead(TDMHWS &hws, Till::TDMDB &db, QWidget *parent)
{
    TFormXRead form(hws, db, parent);
    form.PanelTop->setText(QStringLiteral("X Read"));
    if (!form.FormShow())
        return false;
    Dialogs::exec(form);
    return true;
}
