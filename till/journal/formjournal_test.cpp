/*
 * Drives the journal window as a user would, by setting its fields and clicking its keys, against
 * a test database and receipt files in the till's data folder. Sales are inserted first, a search
 * fills the grids, and the tests read back cells, messages and the lines handed to printing. Most
 * checks run on the fixture's form, whose printing is replaced by a recorder; one test builds a
 * second form to reach the till's own printing.
 */
#include "till/journal/formjournal.h"

#include "testsupport/qstringprinter.h"
#include "till/foundation/touchlook.h"
#include "till/journal/journaltestfixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLayout>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include "testsupport/formparts.h"

namespace {

// Adds an open journal to the database fixture. The user's level M is given the reprint right, so
// a test that wants a refusal changes the level.
class FormJournalTest : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        db->SecurityLevel = "M";
        run("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('M', 'Re-Print Receipt')");
        form = std::make_unique<TFormJournal>(*hws, *db);
        // Records the lines and reports success, so no printer is needed and a test can see
        // exactly what would have been printed.
        form->PrintLines = [this](const QStringList &lines, QString *) {
            printed << lines;
            return true;
        };
        form->FormShow();
    }

    void TearDown() override
    {
        // The form holds references to hws and db, so it has to go before the base class takes its
        // fixture down.
        form.reset();
        JournalTest::TearDown();
    }

    QString cell(QTableWidget *grid, int row, int column)
    {
        const QTableWidgetItem *item = grid->item(row, column);
        // A cell never filled has no item and reads as empty text, so tests need not tell the two
        // apart.
        return item ? item->text() : QString();
    }

    // An empty entry searches by the two dates, which FormShow has set to today.
    void search(const QString &entry)
    {
        part<QLineEdit>(*form, "EditJournalTransaction")->setText(entry);
        part<QAbstractButton>(*form, "ButtonSearch")->click();
    }

    void saveReceipt(const QString &relative, const QStringList &lines)
    {
        const QString path = hws->Settings->GetDataPath() + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes CRLF line ends and one after the last line; the reprint test expects no extra
        // empty line from it.
        file.write((lines.join("\r\n") + "\r\n").toLatin1());
    }

    std::unique_ptr<TFormJournal> form;
    QList<QStringList> printed;
};

TEST_P(FormJournalTest, OpensOnTodayWithEmptyGrids)
{
    EXPECT_EQ(form->windowTitle(), "Journal");
    EXPECT_EQ(part<QDateEdit>(*form, "DateTimePickerJournalStart")->date(), today());
    EXPECT_EQ(part<QDateEdit>(*form, "DateTimePickerJournalEnd")->date(), today());
    EXPECT_EQ(form->PageControl->currentIndex(), 0);
    EXPECT_EQ(part<QTableWidget>(*form, "StringGridJournalTrans")->rowCount(), 2);
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 0, 0), "Transaction No:");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalItems"), 0, 1), "Description:");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTenders"), 0, 2), "Type:");
    EXPECT_EQ(form->NumberLength(), 12);

    // The row under the headers exists but has no item, so Print finds no number and asks for a
    // selection.
    part<QAbstractButton>(*form, "ButtonPrint")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Please select a transaction."});
}

TEST_P(FormJournalTest, EveryKeyShowsItsCaptionInsideItAndLiesInItsPanel)
{
    form->show();
    // The keys get their real sizes only once the layout has run and pending events are handled;
    // without this the checks below would measure provisional geometry.
    form->layout()->activate();
    QCoreApplication::processEvents();
    const auto keys = form->findChildren<QAbstractButton *>();
    ASSERT_FALSE(keys.isEmpty());
    for (const QAbstractButton *key : keys) {
        // Hidden buttons and those without text are passed over, as there is no caption to
        // measure.
        if (!key->isVisible() || key->text().isEmpty())
            continue;
        SCOPED_TRACE(key->objectName().toStdString());
        EXPECT_TRUE(TouchLook::captionFits(key));
        // A widget's position is relative to its parent, so it can be compared with the parent's
        // own rectangle.
        const QRect inParent(key->pos(), key->size());
        EXPECT_TRUE(key->parentWidget()->rect().contains(inParent))
            << inParent.y() << "+" << inParent.height() << " in " << key->parentWidget()->height();
    }
    EXPECT_TRUE(part<QAbstractButton>(*form, "ButtonClose")->isVisible());
}

TEST_P(FormJournalTest, ScanFindsTheSaleWithItsLinesAndTheChangeRow)
{
    // The sale is 30 days old while both dates stand on today, so finding it shows that a typed
    // number is not limited by the dates.
    line("030200000001", 0, 1, "10.00", today().addDays(-30), QTime(9, 0));
    line("030200000001", 1, 2, "6.00", today().addDays(-30), QTime(9, 0));
    line("030200000001", 2, -1, "-3.00", today().addDays(-30), QTime(9, 0));
    tender("030200000001", "CASH", "-7.00");
    tender("030200000001", "CASH", "20.00");
    search("0302000000019");  // a scan of 13 characters

    EXPECT_EQ(part<QLineEdit>(*form, "EditJournalTransaction")->text(), "030200000001");
    ASSERT_EQ(part<QTableWidget>(*form, "StringGridJournalTrans")->rowCount(), 2);
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 1, 0), "030200000001");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 1, 3), "Hale, Tom");
    // The quantities add up with their signs: 1 + 2 - 1 = 2. The amount does the same: 10.00 +
    // 6.00 - 3.00 = 13.00.
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 1, 4), "2");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 1, 5), "13.00");
    // Three lines and the header row; the returned item in row 3 keeps its negative quantity.
    EXPECT_EQ(part<QTableWidget>(*form, "StringGridJournalItems")->rowCount(), 4);
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalItems"), 3, 2), "-1");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTenders"), 1, 1), "CHANGE");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTenders"), 1, 2), "CASH");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTenders"), 1, 3), "-7.00");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTenders"), 2, 3), "20.00");
    EXPECT_TRUE(cell(part<QTableWidget>(*form, "StringGridJournalTenders"), 2, 1).isEmpty());
}

TEST_P(FormJournalTest, NothingFoundKeepsTheGrids)
{
    line("030200000001", 0, 1, "10.00", today(), QTime(9, 0));
    search("");
    ASSERT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 1, 0), "030200000001");

    // The start now lies after the end, which is still today, so the search finds nothing although
    // the sale exists.
    part<QDateEdit>(*form, "DateTimePickerJournalStart")->setDate(today().addDays(1));
    search("");
    EXPECT_EQ(messages.texts(), QStringList{"Unable to find any transactions."});
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 1, 0), "030200000001");
}

TEST_P(FormJournalTest, PagingMovesThreeRowsWithinTheFocusedGrid)
{
    // Nine sales numbered 030200000001 to 030200000009, each a minute apart, fill rows 1 to 9
    // below the headers.
    for (int sale = 1; sale <= 9; ++sale)
        line(QStringLiteral("0302000000%1").arg(sale, 2, 10, QLatin1Char('0')), 0, 1, "1.00", today(), QTime(9, sale));
    search("");
    QTableWidget *grid = part<QTableWidget>(*form, "StringGridJournalTrans");
    ASSERT_EQ(grid->rowCount(), 10);
    grid->setFocus();

    struct Case
    {
        int from;
        bool down;
        int to;
    };
    // Covers a full step (1 to 4, 5 to 2), a step cut short at either end (7 to 9, 2 to 1) and a
    // press when already at the end (9 and 1).
    const Case cases[] = {{1, true, 4}, {7, true, 9}, {9, true, 9}, {2, false, 1}, {5, false, 2}, {1, false, 1}};
    for (const Case &test : cases) {
        grid->setCurrentCell(test.from, 0);
        (test.down ? part<QAbstractButton>(*form, "ButtonDown") : part<QAbstractButton>(*form, "ButtonUp"))->click();
        EXPECT_EQ(grid->currentRow(), test.to) << test.from;
    }
    // The selected sale's lines follow the selection.
    grid->setCurrentCell(9, 0);
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalItems"), 1, 3), "1.00");
    // Nothing focused among the grids: nothing moves.
    part<QLineEdit>(*form, "EditJournalTransaction")->setFocus();
    part<QAbstractButton>(*form, "ButtonUp")->click();
    EXPECT_EQ(grid->currentRow(), 9);
}

TEST_P(FormJournalTest, ReprintsTheReceiptTheSaleSavedAsTxt)
{
    line("030200000001", 0, 1, "10.00", today(), QTime(9, 0));
    saveReceipt("receipts/transaction/030200000001.TXT", {"SHOP", "SHIRT 10.00", "030200000001"});
    search("");
    part<QAbstractButton>(*form, "ButtonPrint")->click();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    ASSERT_EQ(printed.size(), 1);
    const QStringList lines = printed.first();
    // Four heading lines and the three saved ones: the rule of dashes comes first, the duplicate
    // title is at index 2 and the receipt starts at index 4.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(0), QString(56, u'-'));
    EXPECT_TRUE(lines.at(2).startsWith("DUPLICATE RECEIPT - "));
    EXPECT_EQ(lines.mid(4), (QStringList{"SHOP", "SHIRT 10.00", "030200000001"}));
}

TEST_P(FormJournalTest, PrintOnATillWithoutAPrinterSaysSo)
{
    line("030200000001", 0, 1, "10.00", today(), QTime(9, 0));
    saveReceipt("receipts/transaction/030200000001.TXT", {"SHOP", "SHIRT 10.00", "030200000001"});
    // The till's own printing: its peripherals are off and it has no print module.
    TFormJournal journal(*hws, *db);
    // Needed before the search, since a new form's dates are not today's and the sale would not be
    // found.
    journal.FormShow();
    part<QAbstractButton>(journal, "ButtonSearch")->click();
    part<QAbstractButton>(journal, "ButtonPrint")->click();

    // Exactly one message: the receipt was found, so the failed print must not be followed by the
    // one about a missing receipt.
    EXPECT_EQ(messages.texts(), QStringList{"No receipt printer is set up on this till."});
}

TEST_P(FormJournalTest, MissingReceiptAndRefusedRight)
{
    line("030200000001", 0, 1, "10.00", today(), QTime(9, 0));
    search("");
    part<QAbstractButton>(*form, "ButtonPrint")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Could not find transaction receipt\n\n030200000001"});

    messages.clear();
    // Level C has no entry for the reprint right. The receipt is saved at this point, so the
    // refusal alone can keep it from being printed.
    db->SecurityLevel = "C";
    saveReceipt("receipts/transaction/030200000001.txt", {"SHOP", "030200000001"});
    part<QAbstractButton>(*form, "ButtonPrint")->click();
    EXPECT_EQ(messages.texts(), QStringList{"You do not have the required security level for:\n\nRe-Print Receipt"});
    EXPECT_TRUE(printed.isEmpty());
}

TEST_P(FormJournalTest, NumbersOfABranchAbove99HaveThirteenCharacters)
{
    // Changed after the form was built, so this also shows that the length is worked out at each
    // call and not stored.
    hws->Settings->TillBranchID = 100;
    EXPECT_EQ(form->NumberLength(), 13);
    line("1000200000001", 0, 1, "10.00", today().addDays(-3), QTime(9, 0));
    // All 13 characters must survive the cut; at a length of 12 the last digit would be lost and
    // the sale not found.
    search("1000200000001");
    EXPECT_EQ(cell(part<QTableWidget>(*form, "StringGridJournalTrans"), 1, 0), "1000200000001");
}

// Parameterized tests do not run until they are instantiated, so the TEST_P cases above depend on
// this line.
INSTANTIATE_DATABASE_TEST(FormJournalTest);

} // namespace
