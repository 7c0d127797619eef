// What the X and Z reads send to the receipt printer, on a pseudo-terminal.
#include "till/endofday/formxread.h"
#include "till/endofday/formzread.h"

#include "till/endofday/formzreadreport.h"
#include "till/endofday/testing/zreadday.h"
#include "till/foundation/peripherals/poscashdrawer.h"
#include "till/foundation/peripherals/posprinter.h"
#include "till/foundation/peripherals/simulatedprinter.h"
#include "till/foundation/tilldatabasetest.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include "testsupport/formparts.h"

namespace {

const QByteArray sel("\x1B\x3D\x01\x1B\x3D\x01", 6);
const QByteArray centre = sel + "\x1B\x61\x01";
const QByteArray left = sel + QByteArray("\x1B\x61\x00", 3);
const QByteArray smallFont = sel + "\x1B\x4D\x01";
const QByteArray cut = sel + "\n" + QByteArray("\x1D\x56\x42\x00", 4);

QByteArray line(const QByteArray &text)
{
    return sel + text + sel + "\n";
}

QByteArray header()
{
    return centre + smallFont + line("") + line("Quorlan Shop") + line("1 High Street") + line("01234 567890")
           + line("VAT No: GB123") + left;
}

// The receipt file as the printer gets it: the header, each line, the cut.
QByteArray printed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    QByteArray bytes = header();
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeLast();
    for (QByteArray text : lines) {
        text.chop(1);  // the CR
        bytes += line(text.left(56));
    }
    return bytes + cut;
}

class PrintedReadsTest : public TillDatabaseTest
{
protected:
    void SetUp() override
    {
        TillDatabaseTest::SetUp();
        ASSERT_TRUE(device.isValid());
        ASSERT_TRUE(printer.OpenPorts(device.port(), 38400, QStringLiteral("missing"), 9600, 25));
        device.received();
        ZReadDay::addStaffAndDepartments(session());
        ZReadDay::addDay(session());
        db->FirstName = "ANNA";
        hws->Settings->HWEnabled = true;
        hws->Printer = &printer;
        hws->Drawer = &drawer;
        hws->Header = {"Quorlan Shop", "1 High Street", "01234 567890", "GB123"};
        sentBefore = device.received().size();
    }

    void TearDown() override
    {
        if (hws) {  // a skipped case never made it
            hws->Printer = nullptr;
            hws->Drawer = nullptr;
        }
        TillDatabaseTest::TearDown();
    }

    QByteArray sentSince()
    {
        const QByteArray all = device.received();
        const QByteArray sent = all.mid(sentBefore);
        sentBefore = all.size();
        return sent;
    }

    SimulatedPrinter device;
    TPOSPrinter printer{device.io()};
    TPOSCashDrawer drawer{&printer, true, false};
    qsizetype sentBefore = 0;
};

} // namespace

TEST_P(PrintedReadsTest, AnXReadPrintsItsReceiptWithoutOpeningTheDrawer)
{
    TFormXRead form(*hws, *db);
    form.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)); };
    ASSERT_TRUE(form.FormShow());
    part<QAbstractButton>(form, "ButtonPrint")->click();
    const QByteArray sent = sentSince();
    EXPECT_EQ(sent, printed(form.ReceiptPath()));
    EXPECT_TRUE(sent.contains(line("TOTAL NET SALES:                                90.00")));
    EXPECT_EQ(device.kicks, 0);
}

TEST_P(PrintedReadsTest, AZReadOpensTheDrawerOnceAndPrintsItsReceipt)
{
    ZReadOutside outside;
    outside.openingFloat = Money::fromText("25.00");
    outside.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(18, 0, 0)); };
    outside.wait = [](int) {};
    hws->Settings->DBHost.clear();  // no back office: the sales wait in the buffers
    QByteArray whileDeclaring;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &form = static_cast<TFormZRead &>(dialog);
        whileDeclaring = sentSince();
        // The drawer stays open: Close is refused while it reports so.
        part<QAbstractButton>(form, "ButtonClose")->click();
        EXPECT_TRUE(messages.sawText("Please close the cash drawer."));
        part<QLineEdit>(form, "EditZReadCash")->setText("39.00");
        part<QLineEdit>(form, "EditZReadCards")->setText("60.00");
        part<QLineEdit>(form, "EditZReadCheques")->setText("10.00");
        part<QAbstractButton>(form, "ButtonConfirm")->click();
        return form.result();
    });
    messages.handleNextDialog([](QDialog &dialog) { return static_cast<TFormZReadReport &>(dialog).result(); });
    EXPECT_TRUE(runZRead(*hws, *db, outside));

    EXPECT_EQ(device.kicks, 1);
    EXPECT_TRUE(whileDeclaring.contains(QByteArray("\x1B\x70\x00\x0A\x14", 5)));
    // Named by its stamp and its Z number.
    const QStringList files = QDir(hws->ReceiptsFolder("ZRead")).entryList({"2026-03-14 18-00-00 Z*.TXT"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString receipt = hws->ReceiptsFolder("ZRead") + files.first();
    EXPECT_TRUE(sentSince().endsWith(printed(receipt)));
}

INSTANTIATE_DATABASE_TEST(PrintedReadsTest);
