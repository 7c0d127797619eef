#include "tools/demoshop/demoshop.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"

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
        for (const QString &table : DemoShop::masterDataTables()) {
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
