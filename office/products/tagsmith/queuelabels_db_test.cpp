#include "office/products/tagsmith/queuelabels.h"

#include "office/products/tagsmith/testing/queuefixture.h"

namespace {

class QueueLabelsTest : public QueueFixture
{
protected:
    const QLocale locale{QLocale::English, QLocale::UnitedKingdom};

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
    queued(QStringLiteral("1000000100"), 1, 2, "12.5");
    queued(QStringLiteral("1000000200"), 1, 1);
    const QList<QueueRow> rows = TicketQueue(session(), {}).load(QueueSort::Plu);

    TicketOptions options;  // the defaults: nothing, cost code, PLU, nothing, description, blank
    options.currencySymbol = QStringLiteral("\u00a3");
    QueueLabelSource source(session(), rows, options, locale);
    EXPECT_EQ(source.labelCount(), 3);
    const QList<Labels::LabelRow> labels = all(source);
    ASSERT_EQ(labels.size(), 3);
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
    EXPECT_EQ(source.labelCount(), 199999998);
    Labels::LabelRow label;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(source.next(label));
    EXPECT_EQ(label.plu, QStringLiteral("1000000100"));
}

TEST_P(QueueLabelsTest, RowsWithoutTicketsGiveNoLabels)
{
    QueueRow none{1, "HIGH STREET", "", "1000000100", "", "", "", "", "", 0, Money()};
    QueueLabelSource source(session(), {none, none}, TicketOptions(), locale);
    Labels::LabelRow label;
    EXPECT_FALSE(source.next(label));
    QueueLabelSource empty(session(), {}, TicketOptions(), locale);
    EXPECT_FALSE(empty.next(label));
}

TEST(LargeTicketQuestion, NamesTheNumber)
{
    EXPECT_EQ(largeTicketQuestion(12345, QStringLiteral("print")),
              QStringLiteral("There are 12,345 tickets to print. Do you want to continue?"));
}

INSTANTIATE_DATABASE_TEST(QueueLabelsTest);

} // namespace
