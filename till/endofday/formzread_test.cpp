#include "till/endofday/formzread.h"

#include "common/salestransfer/testing/salelinesamples.h"
#include "platform/db/schemaloader.h"
#include "till/endofday/formzreadreport.h"
#include "till/endofday/reportgrid.h"
#include "till/endofday/testing/zreadday.h"
#include "till/foundation/fittedtext.h"
#include "till/foundation/tilldatabasetest.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include "testsupport/formparts.h"

namespace {

const QString Copied = "Sales were copied to BACKOFFICE successfully.";
const QString NotCopied = "Unable to copy sales to BACKOFFICE.  Please make sure the BACKOFFICE computer is switched On."
                          "\n\nPlease be aware that Sales were NOT copied to BACKOFFICE.\n\nAfter the BACKOFFICE is "
                          "connected you must run another Z Read to copy the sales to BACKOFFICE!";
const QString Cleared = "All Sales have been backed up and cleared.";
const QString CheckMessage = "Please check the Cash and Credit Cards Values that you declared!";

// The till's database is the test's (SQLite or PostgreSQL); the back office an embedded one
// that DBHost names.
class FormZReadTest : public TillDatabaseTest
{
protected:
    void SetUp() override
    {
        TillDatabaseTest::SetUp();
        ZReadDay::addStaffAndDepartments(session());
        ZReadDay::addDay(session());
        db->FirstName = "ANNA";
        const QString backOffice = m_backOfficeFolder.filePath("DATARETAIL");
        DbSession::createEmbeddedDatabase(backOffice);
        m_backOffice.connect(DbConnectionSettings::embedded(backOffice));
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(m_backOffice);
        SaleLineSamples::addBranch(m_backOffice, 3, "HIGH STREET");
        SaleLineSamples::addStock(m_backOffice, "1000012301", 3, 10);
        hws->Settings->DBHost = m_backOfficeFolder.path();
        hws->Settings->DBName = "DATARETAIL";
        outside.openingFloat = Money::fromText("25.00");
        outside.now = [this] { return QDateTime(QDate(2026, 3, 14), QTime(18, 0, m_seconds++)); };
        outside.wait = [this](int milliseconds) { m_waits << milliseconds; };
        outside.endProgram = [this] { ++m_endRequests; };
    }

    void TearDown() override
    {
        m_backOffice.disconnect();
        TillDatabaseTest::TearDown();
    }

    // The declaration typed on the keypad, then Confirm pressed as often as asked.
    void declare(const QString &cash, const QString &cards, const QString &cheques, int confirms = 1)
    {
        messages.handleNextDialog([=, this](QDialog &dialog) {
            auto &form = static_cast<TFormZRead &>(dialog);
            m_seen.float_ = part<QLineEdit>(form, "EditZReadFloat")->text();
            m_seen.creditNotes = part<QLabel>(form, "PanelCreditNotes")->text();
            part<QAbstractButton>(form, "ButtonPadDel")->click();
            for (const QChar key : cash) {
                if (key == u'.')
                    part<QAbstractButton>(form, "ButtonPadDot")->click();
                else
                    padKey(form, key.digitValue())->click();
            }
            part<QLineEdit>(form, "EditZReadCards")->setText(cards);
            part<QLineEdit>(form, "EditZReadCheques")->setText(cheques);
            m_seen.overall = part<QLabel>(form, "PanelOverallTotal")->text();
            for (int i = 0; i < confirms; ++i)
                part<QAbstractButton>(form, "ButtonConfirm")->click();
            return form.result();
        });
    }
    // The report on screen: its rows kept, Print pressed prints times, then closed.
    void viewReport(int prints = 0)
    {
        messages.handleNextDialog([=, this](QDialog &dialog) {
            auto &report = static_cast<TFormZReadReport &>(dialog);
            m_reportRows = ReportGrid::rows(part<QTableWidget>(report, "StringGridZRead"));
            for (int i = 0; i < prints; ++i)
                part<QAbstractButton>(report, "ButtonPrint")->click();
            part<QAbstractButton>(report, "ButtonClose")->click();
            return report.result();
        });
    }

    int backOfficeRows(const QString &table) { return SaleLineSamples::rowCount(m_backOffice, table); }

    // The till stopped (killed) at a step of the Z read, then started again: one Z read for
    // the period, its receipt written once, its sales in the back office, and no empty extra Z.
    void stopAndRestart(ZReadStep stop)
    {
        struct TillStopped
        {
        };
        outside.reached = [stop](ZReadStep step) {
            if (step == stop)
                throw TillStopped();
        };
        declare("39.00", "60.00", "10.00");
        EXPECT_THROW(runZRead(*hws, *db, outside), TillStopped);
        outside.reached = nullptr;
        messages.clear();

        // The restart finishes, under its own number, a Z read stopped after it closed the period.
        EXPECT_EQ(finishStoppedZRead(*hws, *db, outside), stop == ZReadStep::PeriodClosed);
        EXPECT_FALSE(finishStoppedZRead(*hws, *db, outside));
        if (stop == ZReadStep::Numbered) {
            // Nothing was numbered: the period is still open, and the next Z read counts it.
            EXPECT_EQ(count("ZREADLOG"), 0);
            EXPECT_EQ(count("TRANSACTIONSZREAD"), 5);
            EXPECT_TRUE(zReceipts().isEmpty());
            declare("39.00", "60.00", "10.00");
            viewReport();
            EXPECT_TRUE(runZRead(*hws, *db, outside));
            const qsizetype stockSales = m_reportRows.indexOf(ReportRow{"STOCK SALES:", "0.00"});
            EXPECT_LT(stockSales, 0) << "the period counted by the Z read after the restart";
        } else {
            ASSERT_EQ(messages.texts().size(), 2);
            EXPECT_TRUE(messages.texts().first().startsWith("Z Read NO: "));
            EXPECT_EQ(messages.texts().last(), Copied);
        }
        DbQuery log(session());
        log.run("SELECT ID, ZRECEIPT, ZPENDING FROM ZREADLOG");
        ASSERT_EQ(log.recordCount(), 1);
        EXPECT_TRUE(log.value("ZPENDING").isNull());
        EXPECT_TRUE(log.text("ZRECEIPT").contains("STOCK SALES:"));
        ASSERT_EQ(zReceipts().size(), 1);
        EXPECT_TRUE(zReceipts().first().endsWith(" Z" + QString::number(log.integer("ID")) + ".TXT"));
        EXPECT_EQ(backOfficeRows("TRANSACTIONS"), 5);
        EXPECT_EQ(count("TRANSACTIONSZREAD") + count("TRANSACTIONSZRBUF"), 0);
    }
    QStringList zReceipts() const
    {
        return QDir(hws->ReceiptsFolder("ZRead")).entryList(QDir::Files, QDir::Name);
    }

    ZReadOutside outside;
    struct
    {
        QString float_, creditNotes, overall;
    } m_seen;
    ReportRows m_reportRows;
    QList<int> m_waits;
    int m_endRequests = 0;
    int m_seconds = 0;
    QTemporaryDir m_backOfficeFolder;
    DbSession m_backOffice;
};

} // namespace

TEST_P(FormZReadTest, AZReadNumbersPrintsAndMovesTheDay)
{
    declare("39.00", "60.00", "10.00");
    viewReport(1);
    EXPECT_TRUE(runZRead(*hws, *db, outside));

    EXPECT_EQ(m_seen.float_, "25.00");
    EXPECT_EQ(m_seen.creditNotes, "25.00");
    EXPECT_EQ(m_seen.overall, "143.00");  // 25 - 3 + 2 + 25 - 5 + 39 + 60: the cheques are not in it
    EXPECT_EQ(messages.texts(), QStringList{Copied});
    EXPECT_EQ(messages.dialogsAsked(), (QStringList{"TFormZRead", "TFormZReadReport"}));

    // The report: an empty first row, then the financial report.
    ASSERT_GT(m_reportRows.size(), 50);
    EXPECT_EQ(m_reportRows.at(0), ReportRow());
    EXPECT_EQ(m_reportRows.at(1), (ReportRow{"FINANCIAL REPORT:", ""}));
    EXPECT_TRUE(m_reportRows.contains(ReportRow{"DISCREPANCY:", "0.00"}));
    EXPECT_TRUE(m_reportRows.contains(ReportRow{"OPENING FLOAT:", "25.00"}));

    // One Z number; the receipt made again by Print replaced its text; two files.
    EXPECT_EQ(count("ZREADLOG"), 1);
    DbQuery log(session());
    log.run("SELECT ID, ZRECEIPT FROM ZREADLOG");
    const QString receipt = log.text("ZRECEIPT");
    const QString z = QString::number(log.integer("ID"));
    EXPECT_TRUE(receipt.contains("2026-03-14 18-00-01 NO: " + z)) << receipt.toStdString();
    EXPECT_EQ(zReceipts(), (QStringList{"2026-03-14 18-00-00 Z" + z + ".TXT", "2026-03-14 18-00-01 Z" + z + ".TXT"}));

    // The day, with the Z read's own drawer event, reached the back office; the till is empty.
    EXPECT_EQ(backOfficeRows("TRANSACTIONS"), 5);
    EXPECT_EQ(backOfficeRows("TENDERS"), 9);
    EXPECT_EQ(backOfficeRows("OPENTILL"), 4);
    EXPECT_EQ(SaleLineSamples::stock(m_backOffice, "1000012301", 3), QVariant(qint64(9)));
    for (const char *table :
         {"TRANSACTIONSZREAD", "TENDERSZREAD", "OPENTILLZREAD", "TRANSACTIONSZRBUF", "TENDERSZRBUF", "OPENTILLZRBUF"})
        EXPECT_EQ(count(table), 0) << table;
    DbQuery drawer(session());
    drawer.run("SELECT TYPE, REASON, REASON_ID FROM OPENTILL");
    EXPECT_EQ(drawer.text("TYPE"), "NOSALE");
    EXPECT_EQ(drawer.text("REASON"), "Z-Read");
    EXPECT_EQ(m_endRequests, 0);
}

// The till stopped (killed) at a step of the Z read: nothing after it runs.
struct TillStopped
{
};

TEST_P(FormZReadTest, AZReadStoppedWhileNumberingLeavesThePeriodToTheNextZRead)
{
    stopAndRestart(ZReadStep::Numbered);
}

TEST_P(FormZReadTest, AZReadStoppedAfterClosingItsPeriodIsFinishedAtTheRestart)
{
    stopAndRestart(ZReadStep::PeriodClosed);
}

// A Z read that ended but whose pending mark could not be cleared (the database was locked) is
// told at the next start as a reprint, not as a Z read stopped half-way; its receipt file stays
// the one it printed.
TEST_P(FormZReadTest, AFinishedZReadWhoseMarkStayedIsToldAsAReprint)
{
    declare("39.00", "60.00", "10.00");
    viewReport();
    ASSERT_TRUE(runZRead(*hws, *db, outside));
    const QStringList receipts = zReceipts();
    ASSERT_EQ(receipts.size(), 1);
    session().execute("UPDATE ZREADLOG SET ZPENDING = 1");  // the clearing that failed
    messages.clear();

    EXPECT_TRUE(finishStoppedZRead(*hws, *db, outside));

    DbQuery log(session());
    log.run("SELECT ID, ZPENDING FROM ZREADLOG");
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_TRUE(log.value("ZPENDING").isNull());
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().first(),
              "Z Read NO: " + QString::number(log.integer("ID"))
                  + " ended, but the till could not note that it had.\n\nIts receipt is printed again as a reprint, "
                    "and any of its sales not yet copied are copied to BACKOFFICE now.");
    EXPECT_EQ(zReceipts(), receipts);
    EXPECT_EQ(backOfficeRows("TRANSACTIONS"), 5);
    EXPECT_FALSE(finishStoppedZRead(*hws, *db, outside));
}

TEST_P(FormZReadTest, TwoZReadsInOneSecondKeepTwoReceiptFiles)
{
    outside.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(18, 0)); };
    // The day's figures are declared, then an empty period's.
    for (const QString &cash : {QString("39.00"), QString("0.00")}) {
        declare(cash, cash == "0.00" ? "0.00" : "60.00", cash == "0.00" ? "0.00" : "10.00");
        viewReport();
        EXPECT_TRUE(runZRead(*hws, *db, outside));
    }
    EXPECT_EQ(count("ZREADLOG"), 2);
    EXPECT_EQ(zReceipts().size(), 2);
}

TEST_P(FormZReadTest, AMismatchIsShownOnceThenAccepted)
{
    declare("39.01", "60.00", "10.00", 2);
    viewReport();
    EXPECT_TRUE(runZRead(*hws, *db, outside));
    EXPECT_EQ(messages.texts(), (QStringList{CheckMessage, Copied}));
    EXPECT_TRUE(m_reportRows.contains(ReportRow{"DISCREPANCY:", "0.01"}));
}

TEST_P(FormZReadTest, AnAbandonedZReadLeavesThePeriodOpen)
{
    messages.handleNextDialog([](QDialog &dialog) {
        auto &form = static_cast<TFormZRead &>(dialog);
        part<QAbstractButton>(form, "ButtonClose")->click();
        return form.result();
    });
    EXPECT_FALSE(runZRead(*hws, *db, outside));
    EXPECT_EQ(count("ZREADLOG"), 0);
    EXPECT_EQ(count("TRANSACTIONSZREAD"), 5);
    EXPECT_EQ(count("OPENTILLZREAD"), 4);  // the Z read's drawer event stays in the period
    EXPECT_TRUE(zReceipts().isEmpty());
}

TEST_P(FormZReadTest, ABackOfficeOutOfReachKeepsTheSalesInTheBuffers)
{
    hws->Settings->DBHost.clear();
    declare("39.00", "60.00", "10.00");
    viewReport();
    EXPECT_TRUE(runZRead(*hws, *db, outside));
    EXPECT_EQ(messages.texts(), (QStringList{NotCopied, Cleared}));
    EXPECT_EQ(m_waits, QList<int>{5000});
    EXPECT_EQ(count("TRANSACTIONSZREAD"), 0);
    EXPECT_EQ(count("TRANSACTIONSZRBUF"), 5);
    EXPECT_EQ(count("OPENTILLZRBUF"), 4);
    EXPECT_EQ(backOfficeRows("TRANSACTIONS"), 0);

    // The next Z read, with the back office back, sends both periods.
    hws->Settings->DBHost = m_backOfficeFolder.path();
    messages.clear();
    declare("0.00", "0.00", "0.00");
    viewReport();
    EXPECT_TRUE(runZRead(*hws, *db, outside));
    EXPECT_EQ(messages.texts(), QStringList{Copied});
    EXPECT_EQ(backOfficeRows("TRANSACTIONS"), 5);
    EXPECT_EQ(backOfficeRows("OPENTILL"), 5);
    EXPECT_EQ(count("TRANSACTIONSZRBUF") + count("TENDERSZRBUF") + count("OPENTILLZRBUF"), 0);
    EXPECT_EQ(count("ZREADLOG"), 2);
}

TEST_P(FormZReadTest, TrainingNeverSends)
{
    hws->Settings->TillIsTrain = true;
    declare("39.00", "60.00", "10.00");
    viewReport();
    EXPECT_TRUE(runZRead(*hws, *db, outside));
    EXPECT_TRUE(messages.sawText(NotCopied));
    EXPECT_TRUE(messages.sawText(Cleared));
    EXPECT_EQ(count("TRANSACTIONSZRBUF"), 5);
    EXPECT_EQ(backOfficeRows("TRANSACTIONS"), 0);
}

TEST_P(FormZReadTest, AZNumberThatCannotBeTakenStopsTheZRead)
{
    run("DROP TABLE ZREADLOG");
    declare("39.00", "60.00", "10.00");
    EXPECT_FALSE(runZRead(*hws, *db, outside));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("TFormZRead::d_CreateNextZReadNo"));
    EXPECT_EQ(messages.dialogsAsked(), QStringList{"TFormZRead"});
    EXPECT_TRUE(zReceipts().isEmpty());
    EXPECT_EQ(count("TRANSACTIONSZREAD"), 5);
    EXPECT_EQ(backOfficeRows("TRANSACTIONS"), 0);
}

TEST_P(FormZReadTest, AFailedBackupEndsPos)
{
    run("ALTER TABLE OPENTILLZRBUF ADD COLUMN EXTRA INTEGER");
    declare("39.00", "60.00", "10.00");
    viewReport();
    runZRead(*hws, *db, outside);
    EXPECT_TRUE(messages.sawText("CheckFieldMatch Failed:  Check source and destination tables match"));
    EXPECT_TRUE(messages.sawText("Error: Could not backup sales data.\n\nPlease contact support."));
    EXPECT_EQ(m_endRequests, 1);
    EXPECT_EQ(count("TRANSACTIONSZREAD"), 5);  // nothing left the period
    EXPECT_EQ(count("TRANSACTIONSZRBUF"), 0);
}

TEST_P(FormZReadTest, TheKeypadWritesIntoTheActiveEdit)
{
    messages.handleNextDialog([](QDialog &dialog) {
        auto &form = static_cast<TFormZRead &>(dialog);
        form.show();
        part<QAbstractButton>(form, "ButtonPadDel")->click();
        padKey(form, 1)->click();
        padKey(form, 10)->click();  // "00"
        part<QAbstractButton>(form, "ButtonPadDot")->click();
        part<QAbstractButton>(form, "ButtonPadDot")->click();  // a second "." is not keyed
        padKey(form, 5)->click();
        EXPECT_EQ(part<QLineEdit>(form, "EditZReadCash")->text(), "100.5");
        part<QAbstractButton>(form, "ButtonPadBack")->click();
        EXPECT_EQ(part<QLineEdit>(form, "EditZReadCash")->text(), "100.");
        EXPECT_EQ(part<QLabel>(form, "PanelCashCards")->text(), "100.00");
        part<QLineEdit>(form, "EditZReadCheques")->setFocus();
        part<QAbstractButton>(form, "ButtonPadEnter")->click();
        EXPECT_EQ(form.ActiveEdit(), part<QLineEdit>(form, "EditZReadCash"));
        EXPECT_EQ(part<QLineEdit>(form, "EditZReadCash")->selectedText(), "100.");
        part<QAbstractButton>(form, "ButtonPadEnter")->click();
        EXPECT_EQ(form.ActiveEdit(), part<QLineEdit>(form, "EditZReadCards"));
        part<QAbstractButton>(form, "ButtonPadDel")->click();
        part<QAbstractButton>(form, "ButtonPadBack")->click();
        EXPECT_EQ(part<QLineEdit>(form, "EditZReadCards")->text(), "");
        // The keyboard's Return does what the keypad's Enter does.
        part<QLineEdit>(form, "EditZReadCards")->setFocus();
        part<QAbstractButton>(form, "ButtonPadEnter")->click();
        QLineEdit *afterEnter = form.ActiveEdit();
        EXPECT_NE(afterEnter, part<QLineEdit>(form, "EditZReadCards"));
        part<QLineEdit>(form, "EditZReadCards")->setFocus();
        QTest::keyClick(part<QLineEdit>(form, "EditZReadCards"), Qt::Key_Return);
        EXPECT_EQ(form.ActiveEdit(), afterEnter);
        part<QAbstractButton>(form, "ButtonClose")->click();
        return form.result();
    });
    EXPECT_FALSE(runZRead(*hws, *db, outside));
}

TEST_P(FormZReadTest, ATappedFieldTakesTheKeypadAndTypingReplacesItsText)
{
    messages.handleNextDialog([](QDialog &dialog) {
        auto &form = static_cast<TFormZRead &>(dialog);
        form.show();
        auto *cash = part<QLineEdit>(form, "EditZReadCash");
        auto *cards = part<QLineEdit>(form, "EditZReadCards");
        auto *cheques = part<QLineEdit>(form, "EditZReadCheques");
        const auto key = [&form](const QString &keys) {
            for (const QChar k : keys) {
                if (k == u'.')
                    part<QAbstractButton>(form, "ButtonPadDot")->click();
                else
                    padKey(form, k.digitValue())->click();
            }
        };
        // The cash field's starting 0.00 gives way to what is keyed.
        key("207.60");
        EXPECT_EQ(cash->text(), "207.60");
        // A tap on a field makes it the keypad's, its text selected.
        QTest::mouseClick(cheques, Qt::LeftButton, {}, QPoint(5, cheques->height() / 2));
        EXPECT_EQ(form.ActiveEdit(), cheques);
        key("12");
        EXPECT_EQ(cheques->text(), "12");
        QTest::mouseClick(cash, Qt::LeftButton, {}, QPoint(5, cash->height() / 2));
        EXPECT_EQ(form.ActiveEdit(), cash);
        part<QAbstractButton>(form, "ButtonPadDel")->click();
        EXPECT_EQ(cash->text(), "");
        EXPECT_EQ(cheques->text(), "12");
        EXPECT_EQ(cards->text(), "0.00");
        // Tapping the field already keyed into only moves the caret.
        key("5");
        QTest::mouseClick(cash, Qt::LeftButton, {}, QPoint(5, cash->height() / 2));
        key("1");
        EXPECT_EQ(cash->text().size(), 2);
        part<QAbstractButton>(form, "ButtonClose")->click();
        return form.result();
    });
    EXPECT_FALSE(runZRead(*hws, *db, outside));
}

TEST_P(FormZReadTest, WhatIsTypedIsDeclaredAsTypedOrRefused)
{
    // Typed from the keyboard: signs, commas, blanks and every digit stay, and Confirm refuses
    // what is no amount, naming it, with nothing checked or closed.
    const QString sixteen = "1234567890123456";
    QStringList kept;
    bool stillOpen = false;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &form = static_cast<TFormZRead &>(dialog);
        form.show();
        auto *cash = part<QLineEdit>(form, "EditZReadCash");
        auto *cards = part<QLineEdit>(form, "EditZReadCards");
        for (const QString &typed : {QString("-5"), QString("1,50"), QString("1 500"), sixteen}) {
            cash->setFocus();
            cash->selectAll();
            QTest::keyClicks(cash, typed);
            kept << cash->text();
            part<QAbstractButton>(form, "ButtonConfirm")->click();
        }
        cash->setText("39.00");
        cards->setFocus();
        cards->selectAll();
        QTest::keyClicks(cards, "60.001");
        part<QAbstractButton>(form, "ButtonConfirm")->click();
        EXPECT_EQ(form.ActiveEdit(), cards);
        stillOpen = form.isVisible();
        part<QAbstractButton>(form, "ButtonClose")->click();
        return form.result();
    });
    EXPECT_FALSE(runZRead(*hws, *db, outside));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept, (QStringList{"-5", "1,50", "1 500", sixteen}));
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts.at(0).startsWith("\"-5\" is not an amount"));
    EXPECT_TRUE(texts.at(1).startsWith("\"1,50\" is not an amount"));
    EXPECT_TRUE(texts.at(2).startsWith("\"1 500\" is not an amount"));
    EXPECT_EQ(texts.at(3), "The amount " + sixteen + " is too large: at most 9999999999.99 can be entered here.");
    EXPECT_TRUE(texts.at(4).startsWith("\"60.001\" is not an amount"));
    EXPECT_EQ(count("ZREADLOG"), 0);
}

TEST_P(FormZReadTest, TheLargestFiguresShowWhole)
{
    // A period with the largest amounts the till holds, paid out, paid in, issued and
    // redeemed, and the largest amount declared in each field: every figure shows whole.
    const QString largest = "9999999999.99";
    outside.openingFloat = Money::fromText(largest);
    ZReadDay::addDrawerEvent(session(), "OPENTILLZREAD", "PAYOUT", "-" + largest, "SHOPFITTER");
    ZReadDay::addDrawerEvent(session(), "OPENTILLZREAD", "PAYIN", largest, "BANK");
    ZReadDay::addTender(session(), "TENDERSZREAD", "CREDITNOTE", "-" + largest, "010302000003");
    ZReadDay::addTender(session(), "TENDERSZREAD", "GIFTVOUCHER", largest, "010302000002");
    QStringList shown;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &form = static_cast<TFormZRead &>(dialog);
        form.show();
        // The window is the same on every screen from 1024x768 up.
        EXPECT_LE(form.width(), 1024);
        EXPECT_LE(form.height(), 768);
        for (const char *name : {"EditZReadCash", "EditZReadCards", "EditZReadCheques"})
            part<QLineEdit>(form, name)->setText(largest);
        const auto figures = form.findChildren<QLabel *>(QRegularExpression("^Panel(?!Top)"));
        EXPECT_EQ(figures.size(), 8);
        for (const QLabel *figure : figures) {
            const auto *fitted = dynamic_cast<const FittedLabel *>(figure);
            if (!fitted) {
                ADD_FAILURE() << figure->objectName().toStdString() << " is no fitted figure";
                continue;
            }
            shown << fitted->text();
            EXPECT_LE(QFontMetrics(fitted->shownFont()).horizontalAdvance(fitted->text()), fitted->contentsRect().width())
                << figure->objectName().toStdString() << " " << fitted->text().toStdString();
            EXPECT_GE(fitted->shownFont().pixelSize(), 12) << figure->objectName().toStdString();
            EXPECT_TRUE(form.rect().contains(QRect(fitted->mapTo(&form, QPoint(0, 0)), fitted->size())));
        }
        for (const QLineEdit *field : form.findChildren<QLineEdit *>()) {
            // The text's room: inside the frame, the edit's margins of 2 pixels and the caret.
            const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
            const int room = field->contentsRect().width() - 2 * frame - 6;
            shown << field->text();
            EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(field->text()), room)
                << field->objectName().toStdString() << " " << field->text().toStdString();
            EXPECT_GE(field->font().pixelSize(), 12) << field->objectName().toStdString();
        }
        part<QAbstractButton>(form, "ButtonClose")->click();
        return form.result();
    });
    EXPECT_FALSE(runZRead(*hws, *db, outside));
    // The figures are the long ones: a pay out below -9,999,999,999.99, totals above it.
    EXPECT_TRUE(shown.contains("-10000000002.99")) << shown.join(' ').toStdString();
    EXPECT_TRUE(shown.contains(largest)) << shown.join(' ').toStdString();
}

INSTANTIATE_DATABASE_TEST(FormZReadTest);
