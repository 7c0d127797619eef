#include "till/endofday/formxread.h"

#include "till/endofday/readreceipts.h"
#include "till/endofday/reportgrid.h"
#include "till/endofday/testing/zreadday.h"
#include "till/foundation/tilldatabasetest.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTableWidget>
#include "testsupport/formparts.h"

namespace {

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last CR LF
    return lines;
}

class FormXReadTest : public TillDatabaseTest
{
protected:
    void SetUp() override
    {
        TillDatabaseTest::SetUp();
        ZReadDay::addStaffAndDepartments(session());
        ZReadDay::addDay(session());
        db->FirstName = QStringLiteral("ANNA");
    }
};

} // namespace

TEST_P(FormXReadTest, ShowsTheSectionsAndPrintsThemUnderTheStamp)
{
    TFormXRead form(*hws, *db);
    form.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)); };
    ASSERT_TRUE(form.FormShow());
    EXPECT_EQ(form.ReceiptStamp, "2024-03-05 09-05-07");
    const ReportRows rows = ReportGrid::rows(part<QTableWidget>(form, "StringGridXRead"));
    ASSERT_GT(rows.size(), 10);
    EXPECT_EQ(rows.at(1), (ReportRow{"DEPARTMENT NET SALES:", ""}));

    part<QAbstractButton>(form, "ButtonPrint")->click();
    part<QAbstractButton>(form, "ButtonPrint")->click();  // the same file, written again

    const QString path = hws->ReceiptsFolder("XRead") + "2024-03-05 09-05-07.TXT";
    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), 3 + 5 + rows.size() + 4);
    const QString dashes(56, u'-');
    EXPECT_EQ(lines.at(0), dashes);
    EXPECT_TRUE(lines.at(1).contains("B3 T2")) << lines.at(1).toStdString();
    EXPECT_EQ(lines.at(3), QString(23, u' ') + "X Read RECEIPT");
    EXPECT_EQ(lines.at(6), QString(14, u' ') + "X Read NO: 2024-03-05 09-05-07");
    EXPECT_EQ(lines.at(8), QString(48, u' '));
    EXPECT_EQ(lines.at(9), ReportLayout::PadLine("DEPARTMENT NET SALES:", ""));
    // No card terminal: the two dash lines after the body follow each other.
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{dashes, dashes, "PRINTED BY: ANNA", dashes}));
    EXPECT_TRUE(messages.requests().isEmpty());

    // The X read writes nothing to the database.
    EXPECT_EQ(count("TRANSACTIONSZREAD"), 5);
    EXPECT_EQ(count("OPENTILLZREAD"), 3);
    EXPECT_EQ(count("ZREADLOG"), 0);
}

TEST_P(FormXReadTest, TheSwitchesAreReadEachTimeTheWindowOpens)
{
    XZSwitches switches;
    switches.departments = switches.products = switches.totals = switches.vat = false;
    switches.giftVouchers = true;
    ASSERT_TRUE(switches.save(hws->Settings->GetDataPath()));
    TFormXRead form(*hws, *db);
    ASSERT_TRUE(form.FormShow());
    const ReportRows expected = {{}, {"GIFT VOUCHERS SOLD:", ""}, {"GIFT VOUCHER", "15.00"}, {"TOTALS:", "15.00"}, {}};
    EXPECT_EQ(ReportGrid::rows(part<QTableWidget>(form, "StringGridXRead")), expected);
}

TEST_P(FormXReadTest, RunShowsTheWindowAndPaging)
{
    messages.handleNextDialog([](QDialog &dialog) {
        auto &form = static_cast<TFormXRead &>(dialog);
        EXPECT_EQ(part<QLabel>(form, "PanelTop")->text(), "X Read");
        EXPECT_EQ(part<QTableWidget>(form, "StringGridXRead")->currentRow(), 0);
        part<QAbstractButton>(form, "ButtonDown")->click();
        EXPECT_EQ(part<QTableWidget>(form, "StringGridXRead")->currentRow(), 26);
        part<QAbstractButton>(form, "ButtonDown")->click();
        EXPECT_EQ(part<QTableWidget>(form, "StringGridXRead")->currentRow(), part<QTableWidget>(form, "StringGridXRead")->rowCount() - 1);
        part<QTableWidget>(form, "StringGridXRead")->setCurrentCell(10, 0);
        part<QAbstractButton>(form, "ButtonUp")->click();
        EXPECT_EQ(part<QTableWidget>(form, "StringGridXRead")->currentRow(), 1);
        part<QAbstractButton>(form, "ButtonClose")->click();
        return form.result();
    });
    EXPECT_TRUE(runXRead(*hws, *db));
    EXPECT_EQ(messages.dialogsAsked(), QStringList{"TFormXRead"});
}

TEST_P(FormXReadTest, AFailingQueryEndsTheXReadWithItsError)
{
    run("DROP TABLE TRANSACTIONSZREAD");
    EXPECT_FALSE(runXRead(*hws, *db));
    EXPECT_TRUE(messages.sawText("TDMDB::RunQuery"));
    EXPECT_TRUE(messages.dialogsAsked().isEmpty());
}

INSTANTIATE_DATABASE_TEST(FormXReadTest);

TEST(ReportGridTest, EveryFigureShowsWholeInItsColumn)
{
    QWidget window;
    QTableWidget *grid = ReportGrid::make(&window, "StringGridXRead");
    const QString department = QString(40, u'C') + " - " + QString(40, u'J') + "  99999";
    ReportGrid::fill(grid, {{"TOTALS:", "1.00"}, {department, "-9999999999.99"}, {"TOTAL SALES COUNT:", "999999"}});
    const QFontMetrics metrics(grid->font());
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString value = grid->item(row, 1)->text();
        EXPECT_LE(metrics.horizontalAdvance(value), grid->columnWidth(1) - 4) << value.toStdString();
    }
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), 280 + 68);

    ReportGrid::fill(grid, {{"TOTALS:", "1.00"}});
    EXPECT_EQ(grid->columnWidth(0), 280);
    EXPECT_EQ(grid->columnWidth(1), 68);
}
