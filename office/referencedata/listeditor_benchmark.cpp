// How long an Edit save of a list entry takes when its name is copied onto 50,000 of 200,000
// products. Run in a Release build; PostgreSQL is measured when BRISKO_TEST_PG* name a server
// (bash scripts/with-postgres.sh build-release/benchmarks/listeditor_benchmark).
#include "office/framework/dmdb.h"
#include "office/framework/testing/privateappdata.h"
#include "office/referencedata/listeditor.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"
#include "platform/messages/messages.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

constexpr int ProductCount = 200000;
constexpr int CopiesPerSave = 50000;

class BenchmarkDMDB : public Office::TDMDB
{
public:
    explicit BenchmarkDMDB(const DbConnectionSettings &database) : m_database(database) {}
    DbConnectionSettings RemoteConnectionSettings() const override { return m_database; }

private:
    DbConnectionSettings m_database;
};

void fill(DbSession &session, qint64 categoryId, qint64 otherId)
{
    DbTransaction transaction(session);
    DbQuery products(session,
                     QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :COUNT) "
                                    "INSERT INTO PRODUCTS (PLU, DESCRIPTION, CATEGORY_ID, CATEGORY_NAME) "
                                    "SELECT CAST(1000000000 + I AS VARCHAR(10)), 'PRODUCT', "
                                    "CASE WHEN I % 4 = 0 THEN CAST(:CATEGORY AS INTEGER) ELSE CAST(:OTHER AS INTEGER) END, 'MENSWEAR' FROM N"));
    products.bindValue(QStringLiteral("COUNT"), ProductCount);
    products.bindValue(QStringLiteral("CATEGORY"), categoryId);
    products.bindValue(QStringLiteral("OTHER"), otherId);
    products.exec();
    transaction.commit();
}

void EditSaveCopiesTheName(benchmark::State &state, DbBackend backend)
{
    PrivateAppData appData;
    appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");
    ScriptedMessages messages;
    TestDatabase database(backend);
    BenchmarkDMDB dm(database.settings());
    dm.StartUp();
    if (!dm.ConnectRemoteDB()) {
        state.SkipWithError("no connection");
        return;
    }
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(dm.DBSessionRemote);
    DbQuery category(dm.DBSessionRemote, QStringLiteral("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('CATEGORY', 'MENSWEAR') RETURNING ID"));
    category.exec();
    const qint64 id = category.integer(QStringLiteral("ID"));
    fill(dm.DBSessionRemote, id, id + 1000);

    ListEditor editor(ListEditorConfig::Categories(), dm);
    editor.setMode(EditorMode::Edit);
    int round = 0;
    for (auto _ : state) {
        ListEntry entry;
        entry.id = QString::number(id);
        entry.name = QStringLiteral("MENSWEAR %1").arg(++round);
        if (editor.Save(entry).isEmpty())
            state.SkipWithError("the save failed");
    }
    DbQuery copies(dm.DBSessionRemote, QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS WHERE CATEGORY_NAME = :NAME"));
    copies.bindValue(QStringLiteral("NAME"), QStringLiteral("MENSWEAR %1").arg(round));
    copies.exec();
    state.counters["copies"] = double(copies.integer(QStringLiteral("N")));
    if (copies.integer(QStringLiteral("N")) != CopiesPerSave)
        state.SkipWithError("the copies were not all rewritten");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (DbBackend backend : {DbBackend::SQLite, DbBackend::PostgreSQL}) {
        if (backend == DbBackend::PostgreSQL && !TestDatabase::postgresConfigured())
            continue;
        const std::string name = "ListEditorEditSave50000Copies/" + TestDatabase::backendName(backend).toStdString();
        benchmark::RegisterBenchmark(name.c_str(), EditSaveCopiesTheName, backend)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
