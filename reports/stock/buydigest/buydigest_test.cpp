#include "reports/stock/buydigest/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "core/formats.h"
#include "office/framework/officeapplication.h"
#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/supplyfixture.h"
#include "platform/report/testing/pagecheck.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>

namespace {

using namespace SupplyFixture;

struct Expected
{
    QStringList rows;
    QStringList totals;  // the five panels
};

QString money2(const Money &value)
{
    return Formats::fixed2(value);
}

Expected expectedGrid(const QDate &start, const QDate &end, bool byDelivery, const std::function<bool(const QString &)> &ticked)
{
    struct Figures
    {
        Money cost, retail;
        qint64 ordered = 0, delivered = 0, balance = 0;
        void add(const Figures &o)
        {
            cost += o.cost, retail += o.retail, ordered += o.ordered, delivered += o.delivered, balance += o.balance;
        }
        QStringList cells() const
        {
            return {money2(cost), money2(retail), QString::number(ordered), QString::number(delivered),
                    QString::number(balance)};
        }
    };
    Expected expected;
    expected.rows << "Supplier|Reference|Order Date|Total Cost|Total Retail|Ordered|Delivered|Balance";
    Figures all;
    for (const Supplier &supplier : suppliersByName()) {
        const QString name = QString::fromLatin1(supplier.name);
        if (!ticked(name))
            continue;
        // Orders by number: the lines that are active and dated in the range.
        std::map<std::pair<QDate, QString>, std::pair<QString, Figures>> orders;
        for (const SupplyOrder &line : SupplyOrders) {
            const QDate date = byDelivery ? line.deliveryDate : line.date;
            if (line.supplier != supplier.id || qstrcmp(line.status, "ACTIVE") != 0 || !date.isValid() || date < start
                || date > end)
                continue;
            auto &order = orders[{line.date, QString::fromLatin1(line.no)}];
            order.first = QString::fromLatin1(line.ref);
            order.second.add({money(line.cost), money(line.retail), line.quantity, line.delivered,
                              line.delivered - line.quantity});
        }
        if (orders.empty())
            continue;
        Figures subtotal;
        for (const auto &[key, order] : orders) {
            Figures shown = order.second;
            shown.cost = shown.cost.roundedToCents();
            shown.retail = shown.retail.roundedToCents();
            expected.rows << (QStringList{name, order.first, shortDate(key.first)} + shown.cells()).join('|');
            subtotal.add(shown);
        }
        expected.rows << (QStringList{name, "", ""} + subtotal.cells()).join('|') << "|||||||";
        all.add(subtotal);
    }
    expected.rows << (QStringList{"ALL SUPPLIERS", "", ""} + all.cells()).join('|');
    expected.totals = all.cells();
    return expected;
}

class BuydigestTest : public SupplyReportTest
{
protected:
    QString program() const override { return QStringLiteral("Buydigest"); }

    std::unique_ptr<Buydigest::TForm1> shownForm()
    {
        auto form = std::make_unique<Buydigest::TForm1>();
        form->FormShow();
        return form;
    }

    static QStringList totals(const Buydigest::TForm1 &form)
    {
        return {form.PanelTotalCost->text(), form.PanelTotalRetail->text(), form.PanelTotalOrdered->text(),
                form.PanelTotalDelivered->text(), form.PanelTotalBalance->text()};
    }
};

TEST_P(BuydigestTest, StartsOnThisMonthByOrderDateWithZeroTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "Summary Of Orders By Supplier");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 12, 1));
    EXPECT_EQ(form->DateTimePicker2->date(), Now.date());
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(totals(*form), (QStringList{"0.00", "0.00", "0", "0", "0"}));
    EXPECT_FALSE(form->ReportHasRun());
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
}

TEST_P(BuydigestTest, EverySearchAndSupplierChoice)
{
    struct Case
    {
        QDate start, end;
        bool byDelivery;
        std::function<bool(const QString &)> ticked;
    };
    const auto all = [](const QString &) { return true; };
    const Case cases[] = {
        {OrderRangeStart, OrderRangeEnd, false, all},
        {OrderRangeStart, OrderRangeEnd, true, all},
        {QDate(2026, 11, 1), QDate(2026, 12, 31), false, all},
        {QDate(2026, 12, 3), QDate(2026, 12, 3), false, all},  // equal dates
        {OrderRangeStart, OrderRangeEnd, false, [](const QString &name) { return name.startsWith("OSTRAND"); }},
        {OrderRangeStart, OrderRangeEnd, true, [](const QString &name) { return name == "QUIET MILLS"; }},
        {OrderRangeStart, OrderRangeEnd, false, [](const QString &) { return false; }},  // none ticked
    };
    ScriptedMessages script;
    auto form = shownForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toString().toStdString() + " " + c.end.toString().toStdString() + " delivery "
                     + std::to_string(c.byDelivery));
        form->DateTimePicker1->setDate(c.start);
        form->DateTimePicker2->setDate(c.end);
        form->RadioGroup1->SetItemIndex(c.byDelivery ? 1 : 0);
        QStringList shown;
        pickSuppliers(script, c.ticked, true, &shown);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
        EXPECT_EQ(shown, (QStringList{"NORDKNIT=10", "OSTRAND=DENIM=11", "QUIET MILLS=12", "ZENITH TRADE=13"}));
        const Expected expected = expectedGrid(c.start, c.end, c.byDelivery, c.ticked);
        EXPECT_EQ(rows(*form->Grid), expected.rows);
        EXPECT_EQ(totals(*form), expected.totals);
    }
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('\n').toStdString();
}

TEST_P(BuydigestTest, SubtotalsAddTheOrdersAsShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickSuppliers(script, [](const QString &name) { return name == "NORDKNIT"; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // 133.005 and 40.005 show as 133.01 and 40.01: the subtotal is 173.02, not 173.01.
    EXPECT_EQ(form->Grid->row(1).mid(0, 4), (QStringList{"NORDKNIT", "WINTER", shortDate(QDate(2026, 12, 3)), "133.01"}));
    EXPECT_EQ(form->Grid->cell(3, 3), "173.02");
    EXPECT_EQ(form->PanelTotalCost->text(), "173.02");
    EXPECT_EQ(form->Grid->cell(7, 1), "-1");  // part- and over-delivered
}

TEST_P(BuydigestTest, WrongDatesCancelAndNoSuppliers)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->DateTimePicker1->setDate(QDate(2026, 12, 10));
    form->DateTimePicker2->setDate(QDate(2026, 12, 9));
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"The Start Date must be less than the End Date!"});
    EXPECT_FALSE(form->ReportHasRun());

    form->DateTimePicker2->setDate(QDate(2026, 12, 17));
    pickSuppliers(script, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList before = rows(*form->Grid);
    pickSuppliers(script, [](const QString &) { return true; }, false);  // Cancel
    form->SpeedButton2Click();
    EXPECT_EQ(rows(*form->Grid), before);
    EXPECT_EQ(script.texts().size(), 1);

    execute("DELETE FROM PARAMETERS WHERE TYPE = 'SUPPLIER'");
    form->SpeedButton2Click();
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests().last().text, "There is no Suppliers!");
    EXPECT_TRUE(OfficeProgramEnding());
}

TEST_P(BuydigestTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    script.handleNextDialog([this](QDialog &dialog) {
        session().execute(QStringLiteral("DROP TABLE ORDERS"));
        dynamic_cast<CheckListDialog &>(dialog).SelectAll();
        return int(QDialog::Accepted);
    });
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(BuydigestTest, PrintsTheDatesEveryRowAndTheTitle)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickSuppliers(script, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintOnClick();
    EXPECT_EQ(form->QuickReport1.title(), "Summary Of Orders By Supplier Report");

    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/buydigest-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->QuickReport1, pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("Summary Of Orders By Supplier Report"));
    EXPECT_TRUE(text.contains("Start Date: " + shortDate(OrderRangeStart) + " End Date: " + shortDate(OrderRangeEnd)))
        << text.toStdString();
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(BuydigestTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    pickSuppliers(script, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/buydigest-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(BuydigestTest);

} // namespace
