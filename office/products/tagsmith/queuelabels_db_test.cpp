/*
 * Checks the labels made from queue rows, and the three ways of reading those rows: from a list,
 * by pages and by chosen keys. A test puts products and waiting tickets in the database or builds
 * rows by hand, drains a source or reader, and compares the result with the loaded queue or with
 * counts worked out beforehand. The paging tests share one larger queue of 12 rows and 44 tickets,
 * so a change to that data changes their expected numbers.
 */
#include "office/products/tagsmith/queuelabels.h"

#include "office/products/tagsmith/testing/queuefixture.h"

namespace {

class QueueLabelsTest : public QueueFixture
{
protected:
    // Fixed, so that the expected prices do not depend on the machine's own locale.
    const QLocale locale{QLocale::English, QLocale::UnitedKingdom};

    // Drains the source from where it stands without rewinding it; a second call gives labels only
    // after a rewind.
    QList<Labels::LabelRow> all(Labels::LabelSource &source)
    {
        QList<Labels::LabelRow> labels;
        Labels::LabelRow label;
        while (source.next(label))
            labels.append(label);
        return labels;
    }

};

TEST_P(QueueLabelsTest, EachQueueRowGivesItsCountOfLabelsInQueueOrder)
{
    product({QStringLiteral("1000000100"), "VELLOW", "MERINO JUMPER WITH A LONG NAME"});
    product({QStringLiteral("1000000200"), "VELLOW", "SCARF"});
    // Two tickets and one ticket make three labels. Only the first row is given a price here,
    // 12.5, which has to print with two decimals.
    queued(QStringLiteral("1000000100"), 1, 2, "12.5");
    queued(QStringLiteral("1000000200"), 1, 1);
    const QList<QueueRow> rows = TicketQueue(session(), {}).load(QueueSort::Plu);

    TicketOptions options;  // the defaults: nothing, cost code, PLU, nothing, description, blank
    options.currencySymbol = QStringLiteral("\u00a3");
    QueueLabelSource source(session(), rows, options, locale);
    // Counting before reading also shows that labelCount() puts the source back: the labels
    // drained next still start with the first.
    EXPECT_EQ(source.labelCount(), 3);
    const QList<Labels::LabelRow> labels = all(source);
    ASSERT_EQ(labels.size(), 3);
    // The description is expected cut to its first 25 characters, which drops the last word.
    const std::array<QString, 6> first = {"", "0088", "1000000100", "", "MERINO JUMPER WITH A LONG", ""};
    EXPECT_EQ(labels.at(0).fields, first);
    EXPECT_EQ(labels.at(0).price, QStringLiteral("\u00a312.50"));
    EXPECT_EQ(labels.at(0).plu, QStringLiteral("1000000100"));
    EXPECT_TRUE(labels.at(0).size.isEmpty());
    EXPECT_EQ(labels.at(1).fields, first);
    EXPECT_EQ(labels.at(2).fields[4], QStringLiteral("SCARF"));
    EXPECT_EQ(labels.at(2).price, QStringLiteral("\u00a310.00"));

    source.rewind();
    EXPECT_EQ(all(source).size(), 3);
}

TEST_P(QueueLabelsTest, WithoutShowPriceThePriceIsEmptyAndAMissingProductKeepsPriceAndPlu)
{
    queued(QStringLiteral("1000000900"), 1, 1, "3");
    const QList<QueueRow> rows = {QueueRow{1, "HIGH STREET", "", "1000000900", "", "", "", "", "", 1, Money::fromText("3")}};
    TicketOptions options;
    // No product is made for this PLU, so the fields taken from the product come out blank,
    // FullPlu among them. The retail price field and the label's own PLU come from the queue row
    // and are still filled.
    options.fields = {RetailPrice, CostCode, FullPlu, Description, Sku, BlankField};
    options.showPrice = false;
    QueueLabelSource source(session(), rows, options, locale);
    const QList<Labels::LabelRow> labels = all(source);
    ASSERT_EQ(labels.size(), 1);
    const std::array<QString, 6> fields = {"3.00", "", "", "", "", ""};
    EXPECT_EQ(labels.at(0).fields, fields);
    EXPECT_TRUE(labels.at(0).price.isEmpty());
    EXPECT_EQ(labels.at(0).plu, QStringLiteral("1000000900"));
}

TEST_P(QueueLabelsTest, HugeCountsAreHandedOutWithoutHoldingTheLabels)
{
    product({QStringLiteral("1000000100")});
    QueueRow row{1, "HIGH STREET", "", "1000000100", "", "", "", "", "", 99999999, Money::fromText("1")};
    QueueRow second = row;
    second.plu = QStringLiteral("1000000200");
    second.quantity = 99999999;
    QueueLabelSource source(session(), {row, second}, TicketOptions(), locale);
    // Twice 99,999,999. Only the two rows are read for this sum, so it returns at once.
    EXPECT_EQ(source.labelCount(), 199999998);
    Labels::LabelRow label;
    // A thousand labels are far fewer than the first row's count, so the last one must still carry
    // the first PLU.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(source.next(label));
    EXPECT_EQ(label.plu, QStringLiteral("1000000100"));
}

TEST_P(QueueLabelsTest, RowsWithoutTicketsGiveNoLabels)
{
    // One call of next() has to pass over both rows without tickets before it reports the end.
    QueueRow none{1, "HIGH STREET", "", "1000000100", "", "", "", "", "", 0, Money()};
    QueueLabelSource source(session(), {none, none}, TicketOptions(), locale);
    Labels::LabelRow label;
    EXPECT_FALSE(source.next(label));
    QueueLabelSource empty(session(), {}, TicketOptions(), locale);
    EXPECT_FALSE(empty.next(label));
}

// A queue whose sort columns hold NULLs, ties and one product at two branches.
class QueuePagesTest : public QueueLabelsTest
{
protected:
    // Eight products, 1000000000 to 1000000007, wait at branch 1 with 1 to 8 tickets (36 in all),
    // and the four with an even index also at branch 3 with 2 each (8 in all). That makes 12 rows
    // and 44 labels. Descriptions count down from ITEM 7, so sorting by them reverses the PLU
    // order.
    void SetUp() override
    {
        QueueLabelsTest::SetUp();
        const QStringList brands = {"", "ALPHA", "ALPHA", "", "BETA", "ALPHA", "GAMMA", ""};
        const QStringList retail = {"10.00", "", "4.50", "10.00", "4.50", "99.99", "", "0.25"};
        for (int i = 0; i < brands.size(); ++i) {
            Product p{QStringLiteral("10000%1").arg(i, 5, 10, QLatin1Char('0'))};
            p.brand = brands.at(i);
            p.retail = retail.at(i);
            p.supplier = i % 3 == 0 ? QString() : QStringLiteral("SUPPLIER %1").arg(i % 2);
            p.description = QStringLiteral("ITEM %1").arg(7 - i);
            p.sku = i % 2 ? QStringLiteral("SKU") : QString();
            product(p);
            queued(p.plu, 1, i + 1);
            if (i % 2 == 0)
                queued(p.plu, 3, 2);
        }
    }

    // A PLU alone does not name a row here, as some products wait at two branches, so the branch
    // ID is added.
    static QStringList keysOf(const QList<QueueRow> &rows)
    {
        QStringList keys;
        for (const QueueRow &row : rows)
            keys << row.plu + QLatin1Char('/') + QString::number(row.branchId);
        return keys;
    }
};

TEST_P(QueuePagesTest, ThePageReaderReadsEachSortsOrderAPageOfRowsAtATime)
{
    const TicketQueue queue(session(), {});
    for (QueueSort sort : {QueueSort::Brand, QueueSort::Plu, QueueSort::Sku, QueueSort::Description, QueueSort::Department,
                           QueueSort::Category, QueueSort::Supplier, QueueSort::Branch, QueueSort::RetailPrice}) {
        // The whole queue loaded in one go is the yardstick for the order the pages must give.
        const QList<QueueRow> loaded = queue.load(sort);
        ASSERT_EQ(loaded.size(), 12);
        QueuePageReader reader(session(), {}, sort, 5);
        QList<QueueRow> read;
        QueueEntry entry;
        while (reader.next(entry)) {
            read << entry.row;
            EXPECT_TRUE(entry.product.found);
            EXPECT_EQ(entry.product.plu, entry.row.plu);
        }
        // A row skipped or repeated where two pages meet, as ties or NULLs in the sort column
        // could cause, shows up here.
        EXPECT_EQ(keysOf(read), keysOf(loaded)) << int(sort);
        // The third page is short, which ends the queue without a fourth read.
        EXPECT_EQ(reader.pagesRead(), 3) << int(sort);  // 5 + 5 + 2 rows
        for (int i = 0; i < read.size(); ++i)
            EXPECT_EQ(read.at(i).cells(), loaded.at(i).cells()) << int(sort) << " " << i;
    }
}

TEST_P(QueuePagesTest, ALabelSourceGoesBackToAPositionInsideARow)
{
    TicketOptions options;
    // With pages of 2 rows, draining the source replaces the page many times, so going back means
    // reading an earlier page again by its key.
    QueueLabelSource source(std::make_unique<QueuePageReader>(session(), TicketQueue::Settings{}, QueueSort::Brand, 2), options,
                            locale);
    EXPECT_EQ(source.labelCount(), 36 + 8);
    Labels::LabelRow label;
    for (int i = 0; i < 13; ++i)
        ASSERT_TRUE(source.next(label));
    // Taken after 13 of the 44 labels; the same 31 must follow both times.
    const QVariant position = source.position();
    QStringList after;
    while (source.next(label))
        after << label.plu;
    EXPECT_EQ(after.size(), 44 - 13);
    source.seek(position);
    QStringList again;
    while (source.next(label))
        again << label.plu;
    EXPECT_EQ(again, after);

    QStringList plus;
    // One visit for each queued row, not for each product: 12 visits for eight PLUs.
    source.forEachPlu([&](const QString &plu) { plus << plu; });
    EXPECT_EQ(plus.size(), 12);
}

TEST_P(QueuePagesTest, TheKeyReaderReadsTheChosenRowsAndPassesOverOnesNoLongerWaiting)
{
    // 1000000002 loses its tickets at branch 1 and 1000000009 was never queued, so both are passed
    // over. The other two come in the order asked for, not in PLU order.
    execute(QStringLiteral("UPDATE BRANCHSTOCK SET BARCODES_QUANTITY = 0 WHERE PLU = '1000000002' AND BRANCH_ID = 1"));
    QueueKeyReader reader(session(), {}, {{"1000000004", 3}, {"1000000002", 1}, {"1000000001", 1}, {"1000000009", 1}});
    QStringList read;
    QueueEntry entry;
    while (reader.next(entry))
        read << entry.row.plu + QLatin1Char('/') + QString::number(entry.row.quantity);
    EXPECT_EQ(read, (QStringList{"1000000004/2", "1000000001/2"}));
}

TEST(LargeTicketQuestion, NamesTheNumber)
{
    EXPECT_EQ(largeTicketQuestion(12345, QStringLiteral("print")),
              QStringLiteral("There are 12,345 tickets to print. Do you want to continue?"));
}

// Tests written with TEST_P need an instantiation for their own fixture class; the one for
// QueueLabelsTest does not cover the class derived from it.
INSTANTIATE_DATABASE_TEST(QueueLabelsTest);
INSTANTIATE_DATABASE_TEST(QueuePagesTest);

} // namespace
