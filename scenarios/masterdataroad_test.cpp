// The whole road of a master-data change: a price changed in the demo shop's back office
// through the product file is packed by "Harvester task" (started as the scheduler starts it),
// lands in the demo till's root folder with its ready flag, and the till's update at its next
// start makes it the till's price. After each update the till's eight master tables equal the
// back office's, row by row. A description holding printer commands, as an older back office
// stored it, reaches the till's receipt printer without them.

#include "core/masterdatadelivery.h"
#include "core/money.h"
#include "office/products/productstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtable.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"
#include "testsupport/programdata.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"
#include "platform/files/inifile.h"
#include "testsupport/formparts.h"
#include "till/foundation/peripherals/simulatedprinter.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/sale/dataupdate/masterdataupdate.h"
#include "till/sale/testing/demotill.h"
#include "tools/demoshop/demoshop.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

const QString Jumper = QStringLiteral("0000000100");

using Rows = QList<QVariantList>;

Rows rowsOf(DbSession &session, const QString &table)
{
    Rows rows;
    DbTable cursor(session);
    cursor.open(table);
    for (; !cursor.eof(); cursor.next()) {
        QVariantList row;
        for (const QString &name : cursor.fieldNames())
            row.append(cursor.value(name));
        rows.append(row);
    }
    return rows;
}

class MasterDataRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        shop.setSampleTakings(false);
        ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
        programData.emplace(shop.programDataFolder());
        backOffice.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), "DATARETAIL")));
        till.connect(DbConnectionSettings::embedded(Paths::join(shop.tillRootFolder(), "DATARETAIL")));
    }

    void TearDown() override
    {
        till.disconnect();
        backOffice.disconnect();
        programData.reset();
    }

    // The price as Itembook saves it.
    void changePrice(const QString &plu, const QString &price)
    {
        ProductStore store(backOffice);
        std::optional<ProductRecord> product = store.load(plu);
        ASSERT_TRUE(product);
        product->retailPrice = Money::fromText(price);
        ASSERT_EQ(store.update(*product).outcome, ProductSaveResult::Outcome::Saved);
    }

    // "Harvester task" with no display, as cron starts it; it serves the demo till of Tills.txt.
    void poll()
    {
        QProcess harvester;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("PROGRAMDATA", shop.programDataFolder());
        harvester.setProcessEnvironment(environment);
        harvester.start(QStringLiteral(HARVESTER_PATH), {"task"});
        ASSERT_TRUE(harvester.waitForFinished(120000));
        ASSERT_EQ(harvester.exitCode(), 0) << harvester.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(Paths::join(shop.tillRootFolder(), "HARVESTER", MasterDataDelivery::FlagFileName)));
    }

    // The update POS runs at its start, before it opens its database.
    void startTill()
    {
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        ASSERT_TRUE(hws.LoadSettings());
        ASSERT_EQ(TMasterDataUpdate(hws, QStringLiteral(BRISKO_PROGRAMS_FOLDER)).UpdateFromPoll(),
                  TMasterDataUpdate::Result::Updated)
            << messages.texts().join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(Paths::join(shop.tillRootFolder(), "HARVESTER", MasterDataDelivery::FlagFileName)));
    }

    QString tillPrice(const QString &plu)
    {
        DbQuery query(till, "SELECT RETAIL_PRICE FROM PRODUCTS WHERE PLU = :PLU");
        query.bindValue(":PLU", plu);
        query.open();
        return query.money("RETAIL_PRICE").toText();
    }

    void expectTillEqualsBackOffice()
    {
        for (const QString &table : MasterDataDelivery::tables())
            EXPECT_EQ(rowsOf(till, table), rowsOf(backOffice, table)) << table.toStdString();
    }

    QTemporaryDir folder;
    DemoShop shop{folder.path()};
    std::optional<ScopedProgramData> programData;
    ScriptedMessages messages;
    DbSession backOffice;
    DbSession till;
};

TEST_F(MasterDataRoadTest, APriceChangedInTheBackOfficeIsTheTillsPriceAfterThePollAndTheNextStart)
{
    const QString before = tillPrice(Jumper);
    changePrice(Jumper, "55.00");
    EXPECT_EQ(tillPrice(Jumper), before);  // nothing reaches the till before a poll

    poll();
    EXPECT_EQ(tillPrice(Jumper), before);  // nor before the till's next start
    startTill();
    EXPECT_EQ(tillPrice(Jumper), "55.00");
    expectTillEqualsBackOffice();

    // A price changed between two runs reaches the till too.
    changePrice(Jumper, "61.50");
    poll();
    startTill();
    EXPECT_EQ(tillPrice(Jumper), "61.50");
    expectTillEqualsBackOffice();
}

// The demo till with its receipt printer on a serial line, started after the update.
class HostileTextRoadTest : public MasterDataRoadTest, protected DemoTill
{
protected:
    void startTillWithPrinter()
    {
        ASSERT_TRUE(device.isValid());
        useProgramData(shop.programDataFolder());
        IniFile settings(root + "SetupPOS.ini");
        for (const auto &[key, value] : {std::pair{"HWEnabled", QStringLiteral("1")}, {"PrtCOMPort", device.port()},
                                         {"PrtBaudRate", QStringLiteral("38400")}, {"DisCOMPort", QStringLiteral("missing")},
                                         {"DrwUse", QStringLiteral("1")}, {"DrwWaitClosed", QStringLiteral("0")}})
            ASSERT_TRUE(settings.writeString(QStringLiteral("Hardware"), QString::fromLatin1(key), value));
        makeDataModules(std::make_unique<TillPeripheralDevices>(device.io()));
        signOn();
        ASSERT_TRUE(hws->Settings->HWEnabled);
    }

    void TearDown() override
    {
        takeDown();
        MasterDataRoadTest::TearDown();
    }

    SimulatedPrinter device;
};

// ESC ! 0 (print mode), GS V A (cut), ESC @ (reset) pasted into a description: stored by an
// older back office, sent by the poll, kept in the till's table. The receipt file and the
// printer get the description without them: the printer prints it as text, and the only cut
// is the receipt's own.
TEST_F(HostileTextRoadTest, ADescriptionWithPrinterCommandsReachesTheReceiptAsTextOnly)
{
    const QString hostile = QStringLiteral("MERINO\x1b!0 JUMPER\x1dVA NAVY\x1b@");
    const QString shown = QStringLiteral("MERINO!0 JUMPERVA NAVY");
    DbQuery store(backOffice, "UPDATE PRODUCTS SET DESCRIPTION = :D WHERE PLU = :PLU");
    store.bindValue(":D", hostile);
    store.bindValue(":PLU", Jumper);
    store.exec();
    poll();
    startTill();
    DbQuery kept(till, "SELECT DESCRIPTION FROM PRODUCTS WHERE PLU = :PLU");
    kept.bindValue(":PLU", Jumper);
    kept.open();
    ASSERT_EQ(kept.text("DESCRIPTION"), hostile);  // what a stored name of an older database holds
    till.disconnect();

    startTillWithPrinter();
    part<QLineEdit>(*form, "EditPLU")->setText(QStringLiteral("5060123401011"));
    form->EnterPressed(Qt::Key_Return);
    const qsizetype before = device.received().size();
    tenderCash("50");
    const QByteArray sent = device.received().mid(before);

    const QStringList receipts = QDir(root + "receipts/transaction").entryList({"*.TXT"}, QDir::Files);
    ASSERT_EQ(receipts.size(), 1);
    QFile file(root + "receipts/transaction/" + receipts.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QByteArray receipt = file.readAll();
    ASSERT_TRUE(receipt.contains(shown.toLatin1())) << receipt.constData();
    for (const char byte : receipt.replace("\r\n", ""))
        EXPECT_GE(int(byte), 0x20) << "a control character in the receipt file";

    const qsizetype line = sent.indexOf(shown.toLatin1());
    ASSERT_GE(line, 0) << sent.toHex(' ').constData();
    for (const QByteArray &command : {QByteArray("\x1b!"), QByteArray("\x1dVA"), QByteArray("\x1b@")})
        EXPECT_FALSE(sent.contains(command)) << command.toHex(' ').constData();
    EXPECT_EQ(sent.count(QByteArray("\x1dV")), 1);  // the receipt's own cut, GS V B 0
}

} // namespace
