#pragma once

#include "office/framework/dmdb.h"
#include "office/framework/testing/privateappdata.h"
#include "platform/db/testing/databasetest.h"
#include "platform/messages/messages.h"

#include <QMap>
#include <QVariant>

#include <memory>

// A reference-data editor's world on a test database: SetupMUBO.ini, user.txt naming ANNA
// (level MANAGER, who holds "Parameters", "Receipt Editor" and "Products File"), and the
// program's data module Office::DMDB started and connected to the test database.
class ReferenceTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings written before the data module starts; the images folder is imagesFolder().
    virtual QByteArray extraSettings() const { return QByteArray(); }
    QString imagesFolder() const;
    QString logText() const;

    qint64 addParameter(const QString &type, const QString &name, const QVariantMap &columns = {});
    void addProduct(const QString &plu, const QVariantMap &columns = {});
    // The first column of the first row of a query (values bound by name).
    QVariant valueOf(const QString &sql, const QVariantMap &values = {});
    qint64 countOf(const QString &sql, const QVariantMap &values = {});
    void insert(const QString &table, const QVariantMap &columns);

    std::unique_ptr<PrivateAppData> appData;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<Office::TDMDB> dm;
};
