#include "office/framework/loadedrow.h"

#include "office/framework/testing/twowindows.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbtransaction.h"
#include "testsupport/qstringprinter.h"

#include <QDate>

namespace {

const QString Plu = QStringLiteral("0000000100");

class LoadedRowTest : public TwoWindowsTest
{
protected:
    void SetUp() override
    {
        TwoWindowsTest::SetUp();
        execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, DESCRIPTION, RETAIL_PRICE, CURRENT_COST_PRICE, DATE_CREATED, "
                               "ECOM_FLAG) VALUES ('0000000100', 'JUMPER', 45, 0.555, '2026-01-05', FALSE)"));
    }

    LoadedRow load(DbSession &window)
    {
        return readStoredRow(window, QStringLiteral("PRODUCTS"), {{QStringLiteral("PLU"), Plu}});
    }

    // One window's save: the values it holds, written as far as the user changed them.
    QList<ColumnChange> save(DbSession &window, const LoadedRow &loaded, const QMap<QString, QVariant> &values,
                             QStringList *written = nullptr)
    {
        DbTransaction transaction(window);
        DbTable table(window);
        table.open(QStringLiteral("PRODUCTS"), {QStringLiteral("PLU")});
        EXPECT_TRUE(table.findKey({Plu}));
        table.edit();
        RowWrite write(loaded, table);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            write.set(it.key(), it.value());
        if (written)
            *written = write.written();
        if (!write.clashes().isEmpty())
            return write.clashes();
        write.post();
        transaction.commit();
        return {};
    }

    QString stored(const QString &column)
    {
        DbQuery query(session());
        query.run(QStringLiteral("SELECT %1 FROM PRODUCTS WHERE PLU = :PLU").arg(column), {{QStringLiteral(":PLU"), Plu}});
        return query.text(column);
    }

    // What a product window holds as loaded: every value the user sees, as it was read.
    static QMap<QString, QVariant> asLoaded()
    {
        return {{QStringLiteral("DESCRIPTION"), QStringLiteral("JUMPER")},
                {QStringLiteral("RETAIL_PRICE"), QVariant::fromValue(Money::fromUnits(450000))},
                {QStringLiteral("CURRENT_COST_PRICE"), QVariant::fromValue(Money::fromUnits(5550))},
                {QStringLiteral("DATE_CREATED"), QDate(2026, 1, 5)},
                {QStringLiteral("ECOM_FLAG"), false}};
    }
};

TEST_P(LoadedRowTest, ValuesAsLoadedWriteNothing)
{
    const LoadedRow loaded = load(windowA());
    QStringList written;
    EXPECT_TRUE(save(windowA(), loaded, asLoaded(), &written).isEmpty());
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("CURRENT_COST_PRICE")).toDouble(), 0.555);
}

TEST_P(LoadedRowTest, ChangesOfOtherColumnsMeanwhileStay)
{
    const LoadedRow loadedA = load(windowA());
    const LoadedRow loadedB = load(windowB());
    QMap<QString, QVariant> priceRaised = asLoaded();
    priceRaised[QStringLiteral("RETAIL_PRICE")] = QVariant::fromValue(Money::fromUnits(550000));
    ASSERT_TRUE(save(windowA(), loadedA, priceRaised).isEmpty());

    QMap<QString, QVariant> described = asLoaded();
    described[QStringLiteral("DESCRIPTION")] = QStringLiteral("WOOL JUMPER");
    QStringList written;
    EXPECT_TRUE(save(windowB(), loadedB, described, &written).isEmpty());
    EXPECT_EQ(written, QStringList{QStringLiteral("DESCRIPTION")});
    EXPECT_EQ(stored(QStringLiteral("DESCRIPTION")), QStringLiteral("WOOL JUMPER"));
    EXPECT_EQ(stored(QStringLiteral("RETAIL_PRICE")).toDouble(), 55.0);
}

TEST_P(LoadedRowTest, TheSameColumnChangedMeanwhileClashesUntilAccepted)
{
    const LoadedRow loadedA = load(windowA());
    LoadedRow loadedB = load(windowB());
    QMap<QString, QVariant> priceA = asLoaded();
    priceA[QStringLiteral("RETAIL_PRICE")] = QVariant::fromValue(Money::fromUnits(550000));
    ASSERT_TRUE(save(windowA(), loadedA, priceA).isEmpty());

    QMap<QString, QVariant> priceB = asLoaded();
    priceB[QStringLiteral("RETAIL_PRICE")] = QVariant::fromValue(Money::fromUnits(500000));
    const QList<ColumnChange> clashes = save(windowB(), loadedB, priceB);
    ASSERT_EQ(clashes.size(), 1);
    EXPECT_EQ(clashes.at(0).column, QStringLiteral("RETAIL_PRICE"));
    EXPECT_TRUE(LoadedRow::same(clashes.at(0).stored, QVariant::fromValue(Money::fromUnits(550000))));
    EXPECT_EQ(stored(QStringLiteral("RETAIL_PRICE")).toDouble(), 55.0);

    loadedB.accept(clashes);
    EXPECT_TRUE(save(windowB(), loadedB, priceB).isEmpty());
    EXPECT_EQ(stored(QStringLiteral("RETAIL_PRICE")).toDouble(), 50.0);
}

TEST_P(LoadedRowTest, TheSameValueSavedTwiceIsNoClash)
{
    const LoadedRow loadedA = load(windowA());
    const LoadedRow loadedB = load(windowB());
    QMap<QString, QVariant> both = asLoaded();
    both[QStringLiteral("ECOM_FLAG")] = true;
    ASSERT_TRUE(save(windowA(), loadedA, both).isEmpty());
    EXPECT_TRUE(save(windowB(), loadedB, both).isEmpty());
}

TEST_P(LoadedRowTest, ChangedInNamesWhatAnotherSaveChanged)
{
    const LoadedRow loaded = load(windowA());
    DbQuery change(windowB());
    change.run(QStringLiteral("UPDATE PRODUCTS SET DESCRIPTION = 'CARDIGAN', DATE_CREATED = :DAY WHERE PLU = :PLU"),
               {{QStringLiteral(":DAY"), QDate(2026, 2, 1)}, {QStringLiteral(":PLU"), Plu}});
    const QList<ColumnChange> changes = loaded.changedIn(load(windowA()));
    QStringList columns;
    for (const ColumnChange &change : changes)
        columns.append(change.column);
    EXPECT_EQ(columns, (QStringList{QStringLiteral("DATE_CREATED"), QStringLiteral("DESCRIPTION")}));
}

TEST_P(LoadedRowTest, ARowGoneReadsEmpty)
{
    execute(QStringLiteral("DELETE FROM PRODUCTS"));
    EXPECT_TRUE(load(windowA()).isEmpty());
}

INSTANTIATE_DATABASE_TEST(LoadedRowTest);

} // namespace
