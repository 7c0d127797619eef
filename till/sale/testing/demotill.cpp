#include "till/sale/testing/demotill.h"

#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "testsupport/formparts.h"
#include "till/sale/checkout/formchange.h"
#include "till/sale/checkout/formreceipts.h"
#include "till/sale/checkout/tenderpanel.h"
#include "till/sale/checkout/tillcheckout.h"
#include "till/sale/testing/signonscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

DemoTill::DemoTill()
    : m_programData(std::make_unique<ScopedProgramData>())
    , m_savedOutside(PosOutside::current())
{
    root = m_programData->tillRoot();
    QDir().mkpath(root);
    PosOutside::current().startProgram = [this](const QString &program, const QString &folder) {
        started.append(program + " in " + folder);
        return true;
    };
    PosOutside::current().endProgram = [this] { ++endRequests; };
    // Test processes run side by side: each holds a POS name of its own.
    PosOutside::current().instanceName = QStringLiteral("Brisko POS test %1").arg(QCoreApplication::applicationPid());
}

DemoTill::~DemoTill()
{
    takeDown();
    PosOutside::current() = m_savedOutside;
    m_programData.reset();
}

void DemoTill::takeDown()
{
    form.reset();
    db.reset();
    hws.reset();
}

void DemoTill::useProgramData(const QString &folder)
{
    m_programData.reset();  // the earlier PROGRAMDATA first, so the new one restores it
    m_programData = std::make_unique<ScopedProgramData>(folder);
    root = m_programData->tillRoot();
}

void DemoTill::writeSettings(const QByteArray &hardware, const QByteArray &till)
{
    QFile ini(root + "SetupPOS.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Till]\r\nTillBranchID=1\r\nTillPOSID=2\r\n" + till + "[Hardware]\r\n" + hardware);
}

void DemoTill::createDemoDatabase()
{
    const QString database = root + "DATARETAIL";
    DbSession::createEmbeddedDatabase(database);
    DbSession session;
    session.connect(DbConnectionSettings::embedded(database));
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    SchemaLoader(QStringLiteral(BRISKO_DEMO_FILE)).createTables(session);
}

void DemoTill::makeDataModules(std::unique_ptr<PeripheralDevices> devices)
{
    hws = std::make_unique<TDMHWS>();
    if (devices)
        hws->SetPeripheralDevices(std::move(devices));
    db = std::make_unique<Till::TDMDB>(*hws);
}

void DemoTill::startPos()
{
    form = std::make_unique<TFormPOS>();
    ASSERT_TRUE(form->Start());
    ASSERT_TRUE(form->LoginPending);
    form->FormPaint();
    QCoreApplication::processEvents();
}

void DemoTill::signOn(const QString &user, const QString &password, const QString &floatAmount)
{
    scriptLogin(messages, user, password);
    scriptFloat(messages, floatAmount);
    if (!hws)
        makeDataModules();
    startPos();
    ASSERT_FALSE(db->UserID.isEmpty()) << user.toStdString() << " did not sign on";
}

void DemoTill::keyIn(const QString &digits)
{
    for (const QChar digit : digits)
        padKey(*form, digit.digitValue())->click();
}

void DemoTill::tenderCash(const QString &amount)
{
    messages.handleNextDialog([](QDialog &dialog) {
        auto &change = static_cast<TFormChange &>(dialog);
        part<QAbstractButton>(change, "SpeedButtonOK")->click();
        return change.result();
    });
    messages.handleNextDialog([](QDialog &dialog) {
        auto &receipts = static_cast<TFormReceipts &>(dialog);
        part<QAbstractButton>(receipts, "ButtonClose")->click();
        return receipts.result();
    });
    keyIn(amount);
    form->Checkout->Panel().ButtonTendCash->click();
}
