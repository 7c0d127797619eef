// The product results with 20,000 products whose pictures sit in an images folder of 20,000
// files: filling the dialog from the product query, and repainting one screen of rows.
#include "office/framework/pickdialogs/formsearchresults.h"
#include "common/search/productsearchquery.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Products = 20000;

// One database and one images folder for every benchmark of the run.
struct Shop
{
    QTemporaryDir folder;
    DbSession session;
    QString imagesPath;

    Shop()
    {
        QDir(folder.path()).mkpath("Images");
        DbSession::createEmbeddedDatabase(folder.path() + "/db");
        imagesPath = folder.path() + "/Images/";
        session.connect(DbConnectionSettings::embedded(folder.path() + "/db"));
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);

        QImage picture(120, 120, QImage::Format_RGB32);
        picture.fill(QColor(200, 60, 60));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");

        DbTransaction transaction(session);
        DbQuery insert(session, "INSERT INTO PRODUCTS (PLU, SUPPLIER_ID, SUPPLIER_NAME, SKU, DESCRIPTION, CATEGORY_NAME, "
                                "DEPARTMENT_NAME, BRANDLABEL_NAME, RETAIL_PRICE) VALUES (:PLU, 1, :SUPPLIER, :SKU, "
                                ":DESCRIPTION, 'SHIRTS', 'MEN', 'VELLOW', :RETAIL)");
        for (int i = 0; i < Products; ++i) {
            const QString plu = QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0'));
            insert.bindValue("PLU", plu);
            insert.bindValue("SUPPLIER", QStringLiteral("SUPPLIER %1").arg(i % 40));
            insert.bindValue("SKU", QStringLiteral("SK%1").arg(i));
            insert.bindValue("DESCRIPTION", QStringLiteral("PRODUCT %1").arg(i));
            insert.bindValue("RETAIL", QStringLiteral("%1.99").arg(i % 100));
            insert.exec();
            QFile file(imagesPath + plu + ".jpg");  // written in lower case, asked for as .JPG
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
        }
        transaction.commit();
    }
};

Shop &shop()
{
    static Shop instance;
    return instance;
}

void fill(Office::TFormSearchResults &form, DbQuery &query)
{
    const SearchFilter sql = ProductSearchQuery::forBackOffice(ConditionBuilder::Build::Product, SearchCriteria(), QString());
    query.setSql(sql.text);
    for (const auto &value : sql.values)
        query.bindValue(value.first, value.second);
    query.exec();
    form.FillProducts(query);
}

// The product query and the filling of the grid, as a search does it.
void BM_FillResults(benchmark::State &state)
{
    Shop &s = shop();
    Office::TFormSearchResults form;
    DbQuery query(s.session);
    for (auto _ : state) {
        fill(form, query);
        benchmark::DoNotOptimize(form.RowCount());
    }
    state.counters["rows"] = form.RowCount() - 1;
}
BENCHMARK(BM_FillResults)->Unit(benchmark::kMillisecond)->Iterations(5);

// One screen of rows repainted, each with its picture, after the dialog has been shown.
void BM_RepaintScreen(benchmark::State &state)
{
    Shop &s = shop();
    Office::TFormSearchResults form;
    DbQuery query(s.session);
    fill(form, query);
    form.ImagesPath = s.imagesPath;
    form.resize(1010, 640);
    form.show();
    QApplication::processEvents();
    form.SetRow(10000);
    form.StringGridRes->scrollTo(form.Grid().index(9999, 0));
    QApplication::processEvents();
    for (auto _ : state) {
        const QPixmap screen = form.StringGridRes->viewport()->grab();
        benchmark::DoNotOptimize(screen.cacheKey());
    }
    state.counters["rows_on_screen"] = form.StringGridRes->viewport()->height() / Office::TFormSearchResults::RowHeight;
}
BENCHMARK(BM_RepaintScreen)->Unit(benchmark::kMillisecond);

// Showing the dialog reads the images folder once (pictures saved since the last showing count).
void BM_ShowReadsThePictureFolder(benchmark::State &state)
{
    Shop &s = shop();
    Office::TFormSearchResults form;
    form.ImagesPath = s.imagesPath;
    for (auto _ : state) {
        form.show();
        form.hide();
    }
}
BENCHMARK(BM_ShowReadsThePictureFolder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
