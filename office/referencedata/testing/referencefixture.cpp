#include "office/referencedata/testing/referencefixture.h"

#include "platform/db/dbquery.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class TestDMDB : public Office::TDMDB
{
public:
    explicit TestDMDB(const DbConnectionSettings &database) : Office::TDMDB(GlimraMultiClient), m_database(database)
    {
        SetProgramFile(QStringLiteral("/opt/brisko/bin/Editor"));
    }
    DbConnectionSettings RemoteConnectionSettings() const override { return m_database; }

private:
    DbConnectionSettings m_database;
};

} // namespace

void ReferenceTest::SetUp()
{
    SchemaDatabaseTest::SetUp();
    if (HasFatalFailure())
        return;
    appData = std::make_unique<PrivateAppData>();
    QDir().mkpath(imagesFolder());
    appData->writeSettings("[Database]\r\nDBSharePath=" + QFileInfo(imagesFolder()).path().toUtf8() + "/\r\n[Local]\r\nLOBranchID=1\r\n"
                           + extraSettings());
    appData->writeFile(QStringLiteral("user.txt"), "ANNA\r\n1\r\n");
    insert(QStringLiteral("STAFF"), {{"ID", 1}, {"USERNAME", "ANNA"}, {"PASSWORD", "1111"}, {"SECURITY_LEVEL", "MANAGER"}});
    insert(QStringLiteral("SECURITY"), {{"SECURITY_LEVEL", "MANAGER"}, {"SECURITY_FUNCTION", "Parameters"}});
    insert(QStringLiteral("SECURITY"), {{"SECURITY_LEVEL", "MANAGER"}, {"SECURITY_FUNCTION", "Receipt Editor"}});
    insert(QStringLiteral("SECURITY"), {{"SECURITY_LEVEL", "MANAGER"}, {"SECURITY_FUNCTION", "Products File"}});
    messages = std::make_unique<ScriptedMessages>();
    dm = std::make_unique<TestDMDB>(settings());
    dm->StartUp();
    ASSERT_TRUE(dm->ConnectRemoteDB());
    ASSERT_TRUE(dm->CheckUser(dm->DBQueryRemote1, true));
}

void ReferenceTest::TearDown()
{
    dm.reset();
    messages.reset();
    appData.reset();
    SchemaDatabaseTest::TearDown();
}

QString ReferenceTest::imagesFolder() const
{
    return appData->dataFolder() + QStringLiteral("share/Images");
}

QString ReferenceTest::logText() const
{
    QFile file(dm->LogFileName());
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void ReferenceTest::insert(const QString &table, const QVariantMap &columns)
{
    QStringList names;
    QStringList params;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names.append(it.key());
        params.append(u':' + it.key());
    }
    DbQuery query(session(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), params.join(u',')));
    for (auto it = columns.begin(); it != columns.end(); ++it)
        query.bindValue(it.key(), it.value());
    query.exec();
}

qint64 ReferenceTest::addParameter(const QString &type, const QString &name, const QVariantMap &columns)
{
    QVariantMap all = columns;
    all.insert(QStringLiteral("TYPE"), type);
    all.insert(QStringLiteral("NAME"), name);
    insert(QStringLiteral("PARAMETERS"), all);
    return valueOf(QStringLiteral("SELECT MAX(ID) AS ID FROM PARAMETERS")).toLongLong();
}

void ReferenceTest::addProduct(const QString &plu, const QVariantMap &columns)
{
    QVariantMap all = columns;
    all.insert(QStringLiteral("PLU"), plu);
    insert(QStringLiteral("PRODUCTS"), all);
}

QVariant ReferenceTest::valueOf(const QString &sql, const QVariantMap &values)
{
    DbQuery query(session(), sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        query.bindValue(it.key(), it.value());
    query.exec();
    if (query.eof())
        return QVariant();
    return query.value(query.fieldNames().first());
}

qint64 ReferenceTest::countOf(const QString &sql, const QVariantMap &values)
{
    return valueOf(sql, values).toLongLong();
}
