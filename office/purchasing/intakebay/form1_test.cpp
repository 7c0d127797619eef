#include "office/purchasing/intakebay/form1.h"

#include "office/framework/dmdb.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/officeapplication.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "office/purchasing/intakebay/formorderdetails.h"
#include "office/purchasing/testing/orderfixture.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pagecheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using Intakebay::TForm1;

class IntakebayWindow : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        appData.writeSettings("[Database]\r\nDBHost=" + QDir::tempPath().toUtf8() + "\r\n[ModOrd]\r\nOrdBGMakeLabels=0\r\n");
        appData.writeFile("user.txt", "BUYER1\r\n3\r\n");
        execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Book Goods In')");
        order("SUPPL03BUYER000001", "0000000100", 10, 4);
        order("SUPPL03BUYER000001", "0000000200", 2, 0);
        order("SUPPL03BUYER000001", "0000000300", 3, 0);
        order("SUPPL03BUYER0000012", "0000000100", 1, 0);
        order("CANCELLED1", "0000000100", 1, 0, "CANCELLED");
    }

    void TearDown() override
    {
        form.reset();
        dm.reset();
        OrderFixture::TearDown();
    }

    void order(const QString &number, const QString &plu, qint64 quantity, qint64 delivered, const QString &status = "ACTIVE")
    {
        DbQuery insert(session());
        insert.run("INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, DELIVERY, STATUS) "
                   "VALUES (:NO, 'REF', '2025-03-01', 3, 'SPRING', :PLU, :QTY, 1, 2, 1, :DELIVERY, :STATUS)",
                   {{":NO", number}, {":PLU", plu}, {":QTY", quantity}, {":DELIVERY", delivered}, {":STATUS", status}});
    }

    void start(const QString &argument = QString())
    {
        form.reset();
        dm = std::make_unique<TestDMDB>(DatabaseTest::settings(), QDir::tempPath() + "/Intakebay");
        form = std::make_unique<TForm1>();
        form->CommandLineOrder = argument;
        form->FirstShow();
    }

    QString logText() const
    {
        QFile log(dm->LogFileName());
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }

    // The booking dialog: the quantities typed in per PLU, then OK; the dialog is kept.
    void bookInDialog(const QHash<QString, QString> &quantities, bool ok = true)
    {
        script.handleNextDialog([this, quantities, ok](QDialog &dialog) {
            auto &details = static_cast<TFormOrderDetails &>(dialog);
            seenLines = details.LineCount();
            seenPanels = {details.PanelOrderNo->text(), details.PanelSupplier->text(), details.PanelOrderedBy->text(),
                          details.PanelComment->text(), details.PanelStatus->text()};
            ticketsTicked = details.CheckBoxBarCodes->isChecked();
            for (int row = 0; row < details.LineCount(); ++row) {
                const QString plu = details.StringGrid2->item(row, TFormOrderDetails::ColPlu)->text();
                if (quantities.contains(plu))
                    details.StringGrid2->item(row, TFormOrderDetails::ColBookIn)->setText(quantities.value(plu));
            }
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    // The note's preview: its texts kept, then closed.
    void notePreview()
    {
        script.handleNextDialog([this](QDialog &dialog) {
            auto *preview = qobject_cast<ReportPreview *>(&dialog);
            if (preview) {
                expectCleanPages(preview->document());
                noteTexts = preview->document().page(0).texts();
            }
            return int(QDialog::Rejected);
        });
    }

    qint64 delivery(const QString &number, const QString &plu)
    {
        return integer("SELECT DELIVERY AS N FROM ORDERS WHERE NO = :NO AND PLU = :PLU", {{":NO", number}, {":PLU", plu}});
    }

    PrivateAppData appData;
    ScriptedMessages script;
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<TForm1> form;
    int seenLines = -1;
    QStringList seenPanels;
    bool ticketsTicked = true;
    QStringList noteTexts;
};

TEST_P(IntakebayWindow, StartsWithTheListsAndThreeMonthsOfDates)
{
    start();
    EXPECT_EQ(form->PageControl1->currentIndex(), int(TForm1::PageOrderNo));
    EXPECT_EQ(form->ComboBoxSuppliers->count(), 1);
    EXPECT_EQ(form->ComboBoxSuppliers->itemText(0), "SUPPLY HOUSE=1");
    // The user sees the supplier's name, not its ID.
    auto *suppliers = dynamic_cast<NameIdComboBox *>(form->ComboBoxSuppliers);
    ASSERT_NE(suppliers, nullptr);
    suppliers->setCurrentIndex(0);
    EXPECT_EQ(suppliers->ShownText(), "SUPPLY HOUSE");
    EXPECT_NE(dynamic_cast<NameIdComboBox *>(form->ComboBoxOrderedBy), nullptr);
    EXPECT_EQ(form->ComboBoxOrderedBy->itemText(0), "KELBY:ANNA=3");
    EXPECT_EQ(form->ComboBoxOrderNo->count(), 3);
    EXPECT_EQ(form->PanelFound->text(), "0");
    EXPECT_EQ(form->DateTimePickerDelTo->date(), QDate::currentDate());

    struct Case
    {
        QDate today, from;
    };
    for (const Case &c : {Case{QDate(2025, 5, 31), QDate(2025, 2, 28)}, Case{QDate(2024, 5, 31), QDate(2024, 2, 29)},
                          Case{QDate(2025, 3, 15), QDate(2024, 12, 15)}}) {
        form->SetDefaultDates(c.today);
        EXPECT_EQ(form->DateTimePickerDelFrom->date(), c.from) << c.today.toString().toStdString();
        EXPECT_EQ(form->DateTimePickerOrderFrom->date(), c.from);
        EXPECT_EQ(form->DateTimePickerOrderTo->date(), c.today);
    }
}

TEST_P(IntakebayWindow, WithoutTheRightTheProgramEnds)
{
    execute("DELETE FROM SECURITY");
    start();
    EXPECT_EQ(form->ComboBoxSuppliers->count(), 0);
    EXPECT_TRUE(script.sawText("Sorry, you do not have the required security level for function: Book Goods In"));
}

TEST_P(IntakebayWindow, TheCommandLineOpensOnlyTheOrderOfExactlyThatNumber)
{
    start("SUPPL03BUYER000001");
    bookInDialog({}, false);
    form->OpenCommandLineOrder();
    // Both numbers contain the argument; the dialog opened on the one equal to it.
    EXPECT_EQ(form->PanelFound->text(), "2");
    EXPECT_EQ(seenPanels.value(0), "SUPPL03BUYER000001");
    EXPECT_EQ(seenLines, 3);
    EXPECT_EQ(seenPanels.value(1), "SUPPLY HOUSE");
    EXPECT_EQ(seenPanels.value(2), "KELBY:ANNA");
    EXPECT_EQ(seenPanels.value(3), "SPRING");
    EXPECT_EQ(seenPanels.value(4), "ACTIVE");
    EXPECT_FALSE(ticketsTicked);  // OrdBGMakeLabels=0
    EXPECT_EQ(form->StringGrid2->currentRow(), 0);
    EXPECT_EQ(form->StringGrid2->item(0, TForm1::ColNo)->text(), "SUPPL03BUYER000001");
    EXPECT_EQ(form->StringGrid2->item(0, TForm1::ColOutstanding)->text(), "-11");

    script.clear();
    start("SUPPL03BUYER00000");  // only contained in numbers, equal to none
    form->OpenCommandLineOrder();
    EXPECT_TRUE(script.sawText("Please select an Order first!"));
    EXPECT_FALSE(script.sawText("Unable to find any Orders!"));
}

TEST_P(IntakebayWindow, ACancelledOrderOnTheCommandLineIsNotFound)
{
    start("CANCELLED1");
    form->OpenCommandLineOrder();
    EXPECT_TRUE(script.sawText("Unable to find any Orders!"));
    EXPECT_TRUE(script.sawText("Please select an Order first!"));
    EXPECT_EQ(form->PanelFound->text(), "0");
}

TEST_P(IntakebayWindow, ABookingRaisesTheStockThenLogsAndPrintsTheNote)
{
    start("SUPPL03BUYER000001");
    bookInDialog({{"0000000100", "6"}});
    script.answerNext(true);
    script.answerNext(true);
    notePreview();
    form->OpenCommandLineOrder();
    EXPECT_TRUE(script.sawText("Goods were Booked In Successfully!"));
    EXPECT_EQ(delivery("SUPPL03BUYER000001", "0000000100"), 10);
    EXPECT_EQ(integer("SELECT STOCK_QUANTITY AS N FROM BRANCHSTOCK WHERE PLU = '0000000100' AND BRANCH_ID = 1"), 6);
    EXPECT_EQ(integer("SELECT COALESCE(BARCODES_QUANTITY, 0) AS N FROM BRANCHSTOCK WHERE PLU = '0000000100'"), 0);
    // The list reloaded with only this order.
    EXPECT_EQ(form->PanelFound->text(), "1");
    EXPECT_EQ(form->StringGrid2->item(0, TForm1::ColOutstanding)->text(), "-5");
    EXPECT_TRUE(logText().contains("UPDATE ORDERS SET DELIVERY = DELIVERY + 6")) << logText().toStdString();
    EXPECT_TRUE(noteTexts.contains("BOOK GOODS IN"));
    EXPECT_TRUE(noteTexts.contains("6"));
    EXPECT_TRUE(noteTexts.contains("Goods Booked In"));
}

TEST_P(IntakebayWindow, RefusalsAndCancelsWriteNothing)
{
    struct Case
    {
        const char *name;
        QString quantity;
        QList<bool> answers;
        const char *message;
        bool ok;
    };
    const Case cases[] = {
        {"cancel", "6", {}, nullptr, false},
        {"no to the first question", "6", {false}, nullptr, true},
        {"no to the second question", "6", {true, false}, nullptr, true},
        {"nothing to book", "", {true, true}, "There are not any Goods to Book In!", true},
        // Refused before the two questions are asked.
        {"pasted text", "6X", {}, "The quantity \"6X\" of PLU 0000000100 is refused: please enter a whole number from 0 to 99999.", true},
        {"too large", "100000", {}, "The quantity \"100000\" of PLU 0000000100 is refused: please enter a whole number from 0 to 99999.", true},
    };
    for (const Case &c : cases) {
        script.clear();
        start("SUPPL03BUYER000001");
        bookInDialog({{"0000000100", c.quantity}}, c.ok);
        for (bool answer : c.answers)
            script.answerNext(answer);
        form->OpenCommandLineOrder();
        if (c.message) {
            EXPECT_TRUE(script.sawText(c.message)) << c.name;
        }
        EXPECT_EQ(script.texts().size(), c.answers.size() + (c.message ? 1 : 0)) << c.name;
        EXPECT_FALSE(script.sawText("Goods were Booked In Successfully!")) << c.name;
        EXPECT_EQ(delivery("SUPPL03BUYER000001", "0000000100"), 4) << c.name;
        EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK"), 0) << c.name;
    }

    script.clear();
    execute("DELETE FROM BRANCHES WHERE ID = 1");
    start("SUPPL03BUYER000001");
    bookInDialog({{"0000000100", "6"}});
    script.answerNext(true);
    script.answerNext(true);
    form->OpenCommandLineOrder();
    EXPECT_TRUE(script.sawText("branch 1 is missing"));
    EXPECT_EQ(delivery("SUPPL03BUYER000001", "0000000100"), 4);
    EXPECT_FALSE(logText().contains("UPDATE ORDERS SET"));
}

// Typed into the "Book In:" cell's own editor, every character reaches the booking: "100000"
// once became 10000 (booked into stock) and "-1" became 1; now each is refused before the
// questions and nothing is booked.
TEST_P(IntakebayWindow, ATypedBookInReachesTheBookingAsTyped)
{
    for (const char *typed : {"100000", "-1", "1,5", "6X"}) {
        SCOPED_TRACE(typed);
        script.clear();
        start("SUPPL03BUYER000001");
        script.handleNextDialog([typed](QDialog &dialog) {
            auto &details = static_cast<TFormOrderDetails &>(dialog);
            dialog.show();
            int row = 0;
            while (details.StringGrid2->item(row, TFormOrderDetails::ColPlu)->text() != "0000000100")
                ++row;
            details.StringGrid2->setCurrentCell(row, TFormOrderDetails::ColBookIn);  // its editor opens
            QLineEdit *editor = nullptr;
            for (QLineEdit *open : details.StringGrid2->findChildren<QLineEdit *>()) {
                if (open->isVisible())
                    editor = open;
            }
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return int(QDialog::Rejected);
            editor->clear();
            QTest::keyClicks(editor, QString::fromLatin1(typed));
            EXPECT_EQ(editor->text(), QString::fromLatin1(typed));
            details.StringGrid2->setCurrentCell((row + 1) % details.LineCount(), TFormOrderDetails::ColPlu);  // the cell is left
            EXPECT_EQ(details.StringGrid2->item(row, TFormOrderDetails::ColBookIn)->text(), QString::fromLatin1(typed));
            // OK refuses it and the window stays open on the cell with what was typed.
            details.ButtonOK->click();
            EXPECT_TRUE(details.isVisible());
            EXPECT_EQ(details.StringGrid2->currentRow(), row);
            EXPECT_EQ(details.StringGrid2->currentColumn(), int(TFormOrderDetails::ColBookIn));
            EXPECT_EQ(details.StringGrid2->item(row, TFormOrderDetails::ColBookIn)->text(), QString::fromLatin1(typed));
            return int(QDialog::Rejected);
        });
        form->OpenCommandLineOrder();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("The quantity \"%1\" of PLU 0000000100 is refused: please enter a "
                                                             "whole number from 0 to 99999.")
                                                  .arg(QString::fromLatin1(typed))});
        EXPECT_EQ(delivery("SUPPL03BUYER000001", "0000000100"), 4);
        EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK"), 0);
    }
}

TEST_P(IntakebayWindow, AFailedBookingShowsThePluAndPrintsNothing)
{
    if (isPostgres()) {
        execute("CREATE FUNCTION REFUSE_ANORAK() RETURNS TRIGGER AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
        execute("CREATE TRIGGER REFUSE_ANORAK BEFORE UPDATE ON PRODUCTS FOR EACH ROW WHEN (NEW.PLU = '0000000200') "
                "EXECUTE FUNCTION REFUSE_ANORAK()");
    } else {
        execute("CREATE TRIGGER REFUSE_ANORAK BEFORE UPDATE ON PRODUCTS WHEN NEW.PLU = '0000000200' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    start("SUPPL03BUYER000001");
    bookInDialog({{"0000000100", "6"}, {"0000000200", "2"}});
    script.answerNext(true);
    script.answerNext(true);
    form->OpenCommandLineOrder();
    EXPECT_TRUE(script.sawText("Goods were not booked in (PLU 0000000200)"));
    EXPECT_FALSE(script.sawText("Goods were Booked In Successfully!"));
    EXPECT_TRUE(noteTexts.isEmpty());
    EXPECT_EQ(delivery("SUPPL03BUYER000001", "0000000100"), 4);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK"), 0);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM PRODUCTS WHERE DATE_LASTDEL IS NOT NULL"), 0);
    EXPECT_FALSE(logText().contains("UPDATE ORDERS SET"));
}

TEST_P(IntakebayWindow, AllAsDeliveredFillsOnlyOutstandingLines)
{
    order("OVER", "0000000100", 2, 5);
    order("OVER", "0000000200", 4, 1);
    start("OVER");
    script.handleNextDialog([](QDialog &dialog) {
        auto &details = static_cast<TFormOrderDetails &>(dialog);
        details.ButtonBookAllAsDeliveredClick();
        EXPECT_EQ(details.BookInTexts(), QStringList({"3", ""}));  // ANORAK (KARWICK) first
        // Enter moves down the "Book In:" column and from the last line back to the first.
        details.StringGrid2->setCurrentCell(0, TFormOrderDetails::ColBookIn);
        details.NextBookIn();
        EXPECT_EQ(details.StringGrid2->currentRow(), 1);
        details.NextBookIn();
        EXPECT_EQ(details.StringGrid2->currentRow(), 0);
        EXPECT_EQ(details.StringGrid2->currentColumn(), int(TFormOrderDetails::ColBookIn));
        return int(QDialog::Rejected);
    });
    form->OpenCommandLineOrder();
}

TEST_P(IntakebayWindow, TheSearchButtonsReadTheirPages)
{
    start();
    form->ComboBoxOrderRef->setEditText("re");
    form->SpeedButtonFindOrderRefClick();
    EXPECT_TRUE(script.sawText("Unable to find any Orders!"));  // contains is case-sensitive
    form->ComboBoxOrderRef->setEditText("REF");
    form->SpeedButtonFindOrderRefClick();
    EXPECT_EQ(form->PanelFound->text(), "2");
    form->ComboBoxSuppliers->setCurrentIndex(0);
    form->SpeedButtonFindSupplierClick();
    EXPECT_EQ(form->PanelFound->text(), "2");
    form->DateTimePickerOrderFrom->setDate(QDate(2025, 3, 1));
    form->DateTimePickerOrderTo->setDate(QDate(2025, 3, 1));
    form->SpeedButtonFindOrderDateClick();
    EXPECT_EQ(form->PanelFound->text(), "2");
    form->DateTimePickerDelFrom->setDate(QDate(2025, 3, 1));
    form->SpeedButtonDelDatesClick();
    EXPECT_EQ(form->PanelFound->text(), "0");
    form->ComboBoxOrderedBy->setCurrentIndex(0);
    form->SpeedButtonFindOrderByClick();
    EXPECT_EQ(form->StringGrid2->item(0, TForm1::ColOrderedBy)->text(), "KELBY:ANNA");
    EXPECT_EQ(form->StringGrid2->item(0, TForm1::ColOrderDate)->text(), "01/03/2025");
}

INSTANTIATE_DATABASE_TEST(IntakebayWindow);

} // namespace
