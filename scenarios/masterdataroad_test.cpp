// The whole road of a master-data change: a price changed in the demo shop's back office
// through the product file is packed by "Harvester task" (started as the scheduler starts it),
// lands in the demo till's root folder with its ready flag, and the till's update at its next
// start makes it the till's price. After each update the till's eight master tables equal the
// back office's, row by row.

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
#include "till/sale/dataupdate/masterdataupdate.h"
#include "tools/demoshop/demoshop.h"

#include <QFile>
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

} // namespace
