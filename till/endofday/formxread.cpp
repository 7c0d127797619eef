#include "till/endofday/formxread.h"

#include "common/dialogs/waitclass.h"
#include "platform/messages/messages.h"
#include "till/endofday/readreceipts.h"
#include "till/endofday/reportgrid.h"
#include "till/endofday/tillqueryrunner.h"
#include "till/endofday/xreadsections.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"

#include <QLabel>

#include <exception>

TFormXRead::TFormXRead(TDMHWS &hws, Till::TDMDB &db, QWidget *parent)
    : ReportWindow(hws, QStringLiteral("X Read"), QStringLiteral("StringGridXRead"), 420, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("FormXRead"));
    setFixedSize(695, 667);
    StringGridXRead = Grid;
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
    QString problem;
    Switches = XZSwitches::load(m_hws.Settings->GetDataPath(), &problem);
    if (!problem.isEmpty()) {
        m_hws.LogException(problem);
        Messages::show(problem, QString(), MessageKind::Error);
    }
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
        ReceiptFile::Save(m_hws.ReceiptsFolder(QStringLiteral("XRead")), ReceiptStamp, QStringLiteral(".TXT"),
                          ReadReceipts::XRead(title, PanelTop->text(), ReceiptStamp, ReportGrid::rows(StringGridXRead),
                                              cardLines, m_db.FirstName));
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

bool runXRead(TDMHWS &hws, Till::TDMDB &db, QWidget *parent)
{
    TFormXRead form(hws, db, parent);
    if (!form.FormShow())
        return false;
    Dialogs::exec(form);
    return true;
}
