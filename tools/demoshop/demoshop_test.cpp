#include "tools/demoshop/demoshop.h"

#include "core/masterdatadelivery.h"
#include "distribution/harvester/tilllist.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
int countRows(DbSession &session, const QString &table)
{
    DbQuery query(session, QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    query.exec();
    return query.integer(QStringLiteral("N"));
}
}

TEST(DemoShopTest, TillReceivesTheBackOfficeMasterDataAndSettingsPointAtIt)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();

    for (const QString &name : {QStringLiteral("DATARETAIL"), QStringLiteral("DATARETAILTRAIN")}) {
        DbSession office;
        office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), name)));
        DbSession till;
        till.connect(DbConnectionSettings::embedded(Paths::join(shop.tillRootFolder(), name)));
        for (const QString &table : MasterDataDelivery::tables()) {
            const int rows = countRows(office, table);
            EXPECT_GT(rows, 0) << table.toStdString();
            EXPECT_EQ(countRows(till, table), rows) << table.toStdString();
        }
        // Sales never travel to the till with the master data.
        EXPECT_EQ(countRows(till, QStringLiteral("PAPERMONEY")), 0);
    }

    IniFile till(Paths::join(shop.tillRootFolder(), QStringLiteral("SetupPOS.ini")));
    const auto settings = DbConnectionSettings::fromSettings(
        till.readString(QStringLiteral("Database"), QStringLiteral("DBHost"), QString()),
        till.readString(QStringLiteral("Database"), QStringLiteral("DBName"), QString()), QString(), QString());
    DbSession fromTill;
    fromTill.connect(settings);
    EXPECT_GT(countRows(fromTill, QStringLiteral("STAFF")), 0);

    // The data poll's till list names the demo till by its root folder, ready to receive.
    TillList tills;
    ASSERT_TRUE(tills.load(Paths::join(shop.programDataFolder(), QStringLiteral("Quorlan/BriskoBO/harvester/Tills.txt"))));
    ASSERT_EQ(tills.count(), 1);
    EXPECT_EQ(TillList::tillRoot(tills.tillShare(0)), shop.tillRootFolder() + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(Paths::join(shop.tillRootFolder(), MasterDataDelivery::PollFolderName)).isDir());

    // The sample label layouts wait in the back office's labels folder.
    const QDir labels(Paths::join(shop.programDataFolder(), QStringLiteral("Quorlan/BriskoBO/labels")));
    EXPECT_EQ(labels.entryList({QStringLiteral("*.LBL")}, QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("A4-3x8.LBL"), QStringLiteral("ROLL-58x40.LBL")}));
    EXPECT_TRUE(labels.exists(QStringLiteral("A4-3x8.png")));
}

TEST(DemoShopTest, MakingItAgainReplacesTheOldShop)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create());
    {
        DbSession office;
        office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
        office.execute(QStringLiteral("DELETE FROM PRODUCTS"));
    }
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
    EXPECT_GT(countRows(office, QStringLiteral("PRODUCTS")), 0);
}

TEST(DemoShopTest, CardTerminalIsChosenAndTheFileExchangeHasItsFolders)
{
    EXPECT_EQ(DemoShop::cardTerminalType(QString()), 0);
    EXPECT_EQ(DemoShop::cardTerminalType(QStringLiteral("files")), 3);
    EXPECT_EQ(DemoShop::cardTerminalType(QStringLiteral("modem")), -1);

    QTemporaryDir root;
    DemoShop shop(root.path(), DemoShop::cardTerminalType(QStringLiteral("library")));
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    IniFile till(Paths::join(shop.tillRootFolder(), QStringLiteral("SetupPOS.ini")));
    EXPECT_EQ(till.readInteger(QStringLiteral("PDQ"), QStringLiteral("PDQTypeID"), -1), 2);
    IniFile files(shop.cardTerminalSettingsFile());
    const QString commands = files.readString(QStringLiteral("general"), QStringLiteral("CmdDir"), QString());
    EXPECT_TRUE(commands.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(commands).isDir());
    EXPECT_TRUE(QFileInfo(files.readString(QStringLiteral("receipt"), QStringLiteral("RctDir"), QString())).isDir());
}

TEST(DemoShopTest, BackOfficeHoldsDaysOfTakingsWhoseTendersPayEachSale)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));

    DbQuery days(office, QStringLiteral("SELECT COUNT(DISTINCT DATE) AS N, MAX(DATE) AS LAST FROM TRANSACTIONS "
                                        "WHERE BRANCH_ID = :BRANCH AND POS_ID = :TILL"));
    days.bindValue(QStringLiteral("BRANCH"), 1);
    days.bindValue(QStringLiteral("TILL"), 2);
    days.exec();
    EXPECT_EQ(days.integer(QStringLiteral("N")), 3);
    EXPECT_EQ(days.date(QStringLiteral("LAST")), QDate::currentDate());

    // Every sale is paid exactly by its tenders (change rows included).
    DbQuery sales(office, QStringLiteral("SELECT TRANSACTION_NO, SUM(TOTAL_PRICE) AS TOTAL FROM TRANSACTIONS "
                                         "GROUP BY TRANSACTION_NO ORDER BY TRANSACTION_NO"));
    sales.exec();
    DbQuery paid(office, QStringLiteral("SELECT SUM(AMOUNT) AS PAID FROM TENDERS WHERE \"transaction\" = :NO"));
    int count = 0;
    for (; !sales.eof(); sales.next(), ++count) {
        paid.bindValue(QStringLiteral("NO"), sales.text(QStringLiteral("TRANSACTION_NO")));
        paid.exec();
        EXPECT_EQ(paid.money(QStringLiteral("PAID")), sales.money(QStringLiteral("TOTAL")))
            << sales.text(QStringLiteral("TRANSACTION_NO")).toStdString();
    }
    EXPECT_GE(count, 18);
    EXPECT_GE(countRows(office, QStringLiteral("OPENTILL")), 9);
}

TEST(DemoShopTest, AFewProductsHavePicturesInTheBackOfficeAndAtTheTill)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
    DbQuery named(office, QStringLiteral("SELECT PLU, IMAGE_FILENAME FROM PRODUCTS WHERE IMAGE_FILENAME <> '' ORDER BY PLU"));
    named.exec();
    int pictures = 0;
    for (; !named.eof(); named.next(), ++pictures) {
        const QString name = named.text(QStringLiteral("IMAGE_FILENAME"));
        EXPECT_EQ(name, named.text(QStringLiteral("PLU")) + QStringLiteral(".jpg"));
        for (const QString &folder : {Paths::join(shop.backOfficeFolder(), QStringLiteral("Images")),
                                      Paths::join(shop.tillRootFolder(), MasterDataDelivery::ImagesFolderName)}) {
            QFile file(Paths::join(folder, name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            EXPECT_TRUE(file.read(3) == QByteArray("\xFF\xD8\xFF", 3)) << name.toStdString();
        }
    }
    EXPECT_GE(pictures, 3);
}
