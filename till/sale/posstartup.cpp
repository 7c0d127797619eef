#include "till/sale/posstartup.h"

#include "platform/process/programrunner.h"
#include "platform/process/singleinstance.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/receiptheader.h"
#include "till/foundation/possetupclass.h"
#include "till/foundation/syncflags.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

const QString Caption = QStringLiteral("Message");

} // namespace

PosOutside &PosOutside::current()
{
    static PosOutside outside = defaults();
    return outside;
}

PosOutside PosOutside::defaults()
{
    PosOutside outside;
    outside.startProgram = [](const QString &program, const QString &folder) {
        return DMHWS ? DMHWS->RunProgram(program, folder, false) : ProgramRunner::runProgram(program, folder, false);
    };
    outside.endProgram = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return outside;
}

PosStartup::PosStartup(TDMHWS &hws, Till::TDMDB &db)
    : m_hws(hws)
    , m_db(db)
{
}

PosStartup::~PosStartup() = default;

bool PosStartup::ClaimSingleInstance()
{
    // Keyed to the till's root folder: one POS per till, whoever starts it.
    m_instance = std::make_unique<SingleInstance>(PosOutside::current().instanceName,
                                                  TPOSSetupClass::TillRootFolder());
    return m_instance->isFirstInstance();
}

PosStartup::Setup PosStartup::LoadPOSSetup()
{
    Setup setup;
    TPOSSetupClass &settings = *m_hws.Settings;
    try {
        m_hws.InitSettings();
        m_hws.LoadSettings();
        m_db.SetSetup(&settings);
        setup.branchText = QString::number(settings.TillBranchID);
        setup.tillText = QString::number(settings.TillPOSID);
        setup.peripheralsStarted = m_hws.StartPeripherals();
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.MsgBox(TDMHWS::ExceptionMessage(exception) + QStringLiteral(", TFormPOS::LoadPOSSetup"));
        settings.HWEnabled = false;
        setup.peripheralsStarted = false;
    }
    m_hws.AppendLogLine(QStringLiteral("UsePeripherals: ") + (settings.HWEnabled ? QStringLiteral("1") : QStringLiteral("0")));
    return setup;
}

TMasterDataUpdate::Result PosStartup::UpdateFromPoll()
{
    return TMasterDataUpdate(m_hws).UpdateFromPoll();
}

bool PosStartup::ConnectLocalDB()
{
    return m_db.ConnectLocalDB();
}

void PosStartup::LoadCompanyInfo(const QString &branchText)
{
    QString error;
    // Unreadable texts stay as far as they were read; the receipts still print.
    if (!ReceiptHeader::Load(m_db.SessionLocal, branchText, m_hws.Header, &error))
        m_hws.LogException(error);
}

void PosStartup::StartCardTerminal()
{
    m_hws.StartPDQ();
}

void PosStartup::StartTradepump()
{
    PosOutside::current().startProgram(QStringLiteral("Tradepump"), m_hws.ExePath);
}

QString PosStartup::workFolder() const
{
    return m_hws.Settings->GetDataPath();
}

void PosStartup::SetSyncFlag(bool idle)
{
    QString error;
    if (SyncFlags(workFolder()).SetIdle(idle, &error))
        return;
    m_hws.LogException(error);
    if (idle)
        m_hws.ShowMsg(error, Caption);
}

void PosStartup::WriteExitFlag()
{
    SyncFlags(workFolder()).WriteExitFlag();
}
