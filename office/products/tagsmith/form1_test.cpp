/*
 * Drives the Tagsmith window through its public click methods against a real database session,
 * with messages and dialogs answered by a script instead of a user. A test queues tickets, calls
 * start(), registers its answers and dialog handlers, then clicks and checks the texts shown, the
 * counts left in the database and the files written. Answers and handlers must be registered
 * before the click that needs them, since the click runs its dialogs to the end. The print tests
 * either replace PrintLabels, to read the labels directly, or let the layout chooser and the
 * preview run under handlers.
 */
#include "office/products/tagsmith/form1.h"

#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/branchgrid.h"
#include "office/framework/pickdialogs/formsearchresults.h"
#include "office/framework/programlauncher.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "office/products/labels/labelrow.h"
#include "office/products/tagsmith/fieldvalues.h"
#include "office/products/tagsmith/formqty.h"
#include "office/products/tagsmith/formremake.h"
#include "office/products/tagsmith/testing/queuefixture.h"
#include "office/products/labels/labeldialogs.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "testsupport/qstringprinter.h"
#include "platform/report/testing/pagecheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

// Each test gets its own window, signed in as ANNA, with two products and an empty queue. The
// window is not made in SetUp, so a test can change rights, queue or launcher before it calls
// start().
class TagsmithWindow : public QueueFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the inserts below need its database.
        QueueFixture::SetUp();
        appData.writeSettings("[Database]\r\nDBHost=" + QDir::tempPath().toUtf8() + "\r\n");
        // The name and number match the STAFF row below, whose level MANAGER is given the right
        // "Ticket Printer". That is what lets start() succeed.
        appData.writeFile("user.txt", "ANNA\r\n1\r\n");
        execute("INSERT INTO STAFF (ID, USERNAME, PASSWORD, SECURITY_LEVEL) VALUES (1, 'ANNA', '1111', 'MANAGER')");
        execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Ticket Printer')");
        // The suppliers sort the other way round from the PLUs: ARNE has the higher PLU. The first
        // row of the queue therefore tells which order is in force.
        product({"1000000100", "VELLOW", "MERINO JUMPER"});
        product({"1000000200", "ARNE", "SCARF"});
    }

    void TearDown() override
    {
        // The window goes before the DMDB it was started with, and both go before the base takes
        // its database down.
        form.reset();
        dm.reset();
        QueueFixture::TearDown();
    }

    // Makes a new DMDB and a new window and returns what FirstShow() says. It may be called again
    // within a test, as the old window is dropped before its DMDB is replaced.
    bool start()
    {
        form.reset();
        dm = std::make_unique<TestDMDB>(DatabaseTest::settings(), QDir::tempPath() + "/Tagsmith");
        form = std::make_unique<TForm1>();
        return form->FirstShow();
    }

    PrivateAppData appData;
    ScriptedMessages script;
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<TForm1> form;
};

// The staff row stays and only the right is taken away, so the refusal comes from the right and
// not from an unknown user.
TEST_P(TagsmithWindow, TheRightTicketPrinterIsCheckedAtStart)
{
    execute("DELETE FROM SECURITY");
    EXPECT_FALSE(start());
    EXPECT_TRUE(script.sawText("Sorry, you do not have the required security level for function: Ticket Printer"));
}

// Starts the window twice, first with no program to be found and then with Layoutbench there. The
// inner block ends the first launcher before the second one is made.
TEST_P(TagsmithWindow, LabelDesignerShowsOnlyWhenLayoutbenchIsThere)
{
    {
        ScriptedLauncher launcher{QStringList()};
        ASSERT_TRUE(start());
        EXPECT_TRUE(form->ButtonCustomLabel->isHidden());
    }
    ScriptedLauncher launcher({"Layoutbench"});
    ASSERT_TRUE(start());
    EXPECT_FALSE(form->ButtonCustomLabel->isHidden());
    form->ButtonCustomLabelClick();
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Layoutbench"));
    // The window does not wait for the designer to end, so tickets can still be printed while it
    // is open.
    EXPECT_FALSE(launcher.starts().at(0).wait);
}

// The grid still has one row when the queue is empty, so the commands cannot go by the row count
// alone. Purge, Purge All, Export and Print each say why they do nothing. The double click stays
// silent, which is why five actions give four texts.
TEST_P(TagsmithWindow, AnEmptyQueueHasNothingToDo)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(form->PanelFound->text(), QStringLiteral("0"));
    EXPECT_EQ(form->StringGrid2->model()->rowCount(), 1);
    form->SpeedButton10Click();
    form->SpeedButton1Click();
    form->SpeedButton12Click();
    form->ButtonPrintClick();
    form->StringGrid2DblClick();
    EXPECT_EQ(script.texts(), QStringList({"There are no barcodes to purge!", "There are no barcodes to purge!",
                                           "Please add some barcodes first!", "There are no barcodes to print!"}));
    EXPECT_TRUE(script.dialogsAsked().isEmpty());
}

// The total counts tickets and not rows: 2 + 1 + 4 = 7. After the change from 1 to 5 it is 2 + 5 +
// 4 = 11.
TEST_P(TagsmithWindow, TheQueueListsEveryBranchSortedBySupplierAndAgainAfterAChange)
{
    queued("1000000100", 1, 2);
    queued("1000000100", 3, 1);
    queued("1000000200", 3, 4);
    ASSERT_TRUE(start());
    EXPECT_EQ(form->PanelFound->text(), QStringLiteral("7"));
    EXPECT_EQ(form->Queue().rows().first().supplier, QStringLiteral("ARNE"));
    form->LoadQueue(QueueSort::Plu);
    EXPECT_EQ(form->Queue().rows().first().plu, QStringLiteral("1000000100"));

    // 5 where 1 was waiting at ARCADE: the row of the current line.
    form->StringGrid2->setCurrentIndex(form->StringGrid2->model()->index(1, 0));
    script.handleNextDialog([](QDialog &dialog) {
        auto &qty = static_cast<TFormQty &>(dialog);
        EXPECT_EQ(qty.Edit1->text(), QStringLiteral("1"));
        qty.Edit1->setText("5");
        return int(QDialog::Accepted);
    });
    form->StringGrid2DblClick();
    EXPECT_EQ(waiting("1000000100", 3), 5);
    EXPECT_EQ(form->PanelFound->text(), QStringLiteral("11"));
    // The grid was in PLU order before the edit. ARNE being first again shows that the reload went
    // back to the supplier order.
    EXPECT_EQ(form->Queue().rows().first().supplier, QStringLiteral("ARNE"));
}

// Purge All is tried three times: confirmed while the database refuses, declined, and confirmed
// with nothing in the way. Only the last may empty the queue and report success.
TEST_P(TagsmithWindow, PurgeClearsTheSelectedRowsAndPurgeAllSaysSoOnlyAfterSuccess)
{
    queued("1000000100", 1, 2);
    queued("1000000200", 3, 4);
    ASSERT_TRUE(start());
    // By supplier, row 0 is ARNE and row 1 is VELLOW, so the selected row is 1000000100. Purge
    // takes it without a question.
    form->StringGrid2->selectRow(1);
    form->SpeedButton10Click();
    EXPECT_EQ(waiting("1000000100", 1), 0);
    EXPECT_EQ(waiting("1000000200", 3), 4);

    // Makes the database refuse updates to the one row still queued, so the confirmed Purge All
    // fails on its write. The 4 tickets must then remain both in the table and in the total.
    refuseUpdatesWhere("NEW.PLU = '1000000200'");
    script.answerNext(true);
    form->SpeedButton1Click();
    EXPECT_FALSE(script.sawText("Tickets have been purged!"));
    EXPECT_EQ(waiting("1000000200", 3), 4);
    EXPECT_EQ(form->PanelFound->text(), QStringLiteral("4"));

    // PostgreSQL wants the table named when a trigger is dropped; the other database takes the
    // trigger name alone.
    execute(isPostgres() ? "DROP TRIGGER refuse ON BRANCHSTOCK" : "DROP TRIGGER refuse");
    script.answerNext(false);
    form->SpeedButton1Click();
    EXPECT_EQ(waiting("1000000200", 3), 4);
    script.answerNext(true);
    form->SpeedButton1Click();
    EXPECT_EQ(waiting("1000000200", 3), 0);
    EXPECT_EQ(script.texts().last(), QStringLiteral("Tickets have been purged!"));
    EXPECT_EQ(form->PanelFound->text(), QStringLiteral("0"));
}

TEST_P(TagsmithWindow, ExportWritesTheChosenFile)
{
    queued("1000000100", 1, 2);
    ASSERT_TRUE(start());
    QTemporaryDir folder;
    const QString file = folder.filePath("queue.CSV");
    script.handleNextDialog([&](QDialog &dialog) {
        auto &save = static_cast<QFileDialog &>(dialog);
        EXPECT_EQ(save.objectName(), QStringLiteral("SaveDialog1"));
        save.selectFile(file);
        return int(QDialog::Accepted);
    });
    form->SpeedButton12Click();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // One queue row of 2 tickets gives three line ends in the file.
    EXPECT_EQ(written.readAll().count("\r\n"), 3);
    EXPECT_EQ(script.texts().last(), QDir::toNativeSeparators(file) + " was saved successfuly!");
}

// 10,001 is the smallest count above ten thousand. Both Print and Export ask about it, each with
// its own wording.
TEST_P(TagsmithWindow, MoreThanTenThousandTicketsAreAskedAboutAndNoPrintsNothing)
{
    queued("1000000100", 1, 10001);
    ASSERT_TRUE(start());
    int prints = 0;
    qint64 labels = 0;
    // Stands in for the chooser and the preview and reads the labels to the end, as a printer
    // would. It is reached only after the question has been answered with yes.
    form->PrintLabels = [&](TForm1 &window) {
        ++prints;
        std::unique_ptr<Labels::LabelSource> source = window.MakeLabels();
        Labels::LabelRow row;
        while (source->next(row))
            ++labels;
    };
    script.answerNext(false);
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("There are 10,001 tickets to print. Do you want to continue?"));
    EXPECT_EQ(prints, 0);
    script.answerNext(true);
    form->ButtonPrintClick();
    EXPECT_EQ(prints, 1);
    // One label comes out for each ticket, and reading them all leaves the waiting count as it
    // was.
    EXPECT_EQ(labels, 10001);
    EXPECT_EQ(waiting("1000000100", 1), 10001);

    script.answerNext(false);
    form->SpeedButton12Click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("There are 10,001 tickets to export. Do you want to continue?"));
}

TEST_P(TagsmithWindow, PrintSavesTheChoicesAndPrintsTheSelectedRowsWhenAsked)
{
    queued("1000000100", 1, 2);
    queued("1000000200", 3, 1);
    ASSERT_TRUE(start());
    form->ComboBoxPrint->setCurrentIndex(TicketOptions::PrintSelected);
    form->ComboBoxField[0]->setCurrentIndex(Sku);
    // Row 1 by supplier is VELLOW's 1000000100 with 2 tickets, so its PLU is expected twice and
    // ARNE's not at all.
    form->StringGrid2->selectRow(1);
    QStringList plus;
    form->PrintLabels = [&](TForm1 &window) {
        std::unique_ptr<Labels::LabelSource> source = window.MakeLabels();
        Labels::LabelRow row;
        while (source->next(row))
            plus.append(row.plu);
    };
    form->ButtonPrintClick();
    EXPECT_EQ(plus, QStringList({"1000000100", "1000000100"}));
    // Read back from the file into fresh options, so the check is on what Print wrote and not on
    // what the window holds in memory.
    TicketOptions saved;
    saved.load(TicketOptions::fileName(appData.dataFolder()));
    EXPECT_EQ(saved.printType, TicketOptions::PrintSelected);
    EXPECT_EQ(saved.fields[0], int(Sku));
}

// HIGH STREET has no ticket row for this product at first and gets one with 3. ARCADE is left at 0
// in the dialog and keeps its 2, so the total is 5: a 0 does not clear what is waiting.
TEST_P(TagsmithWindow, RemakeWritesTheCountsOfTheFoundProduct)
{
    queued("1000000100", 3, 2);
    ASSERT_TRUE(start());
    script.handleNextDialog([](QDialog &dialog) {
        auto &remake = static_cast<TFormRemake &>(dialog);
        remake.Edit1->setText("1000000100");
        remake.ButtonSearchClick();
        EXPECT_EQ(remake.PanelDescription->text(), QStringLiteral("MERINO JUMPER"));
        // ARCADE (3) first by name, then HIGH STREET (1).
        EXPECT_EQ(BranchGrid::Cell(remake.StringGrid2, 1, 1), QStringLiteral("ARCADE"));
        // BranchGrid takes the column before the row: column 2 holds the counts and row 2 is HIGH
        // STREET.
        BranchGrid::SetCell(remake.StringGrid2, 2, 2, "3");
        return int(QDialog::Accepted);
    });
    form->SpeedButton11Click();
    EXPECT_EQ(waiting("1000000100", 1), 3);
    EXPECT_EQ(waiting("1000000100", 3), 2);
    EXPECT_EQ(form->PanelFound->text(), QStringLiteral("5"));
}

// Runs the real print path with two layouts on disk. The two handlers are used in the order they
// were registered, chooser first and preview second; the casts by reference throw if another
// dialog comes up.
TEST_P(TagsmithWindow, PrintPreviewsTheQueuesLabelsOnTheChosenLayoutAndKeepsTheCounts)
{
    queued("1000000100", 1, 2);
    queued("1000000200", 3, 1);
    QDir().mkpath(appData.dataFolder() + "labels");
    appData.writeFile("labels/ROLL.LBL", "[Page]\nPaperSize=Custom\nPaperWidth=60\nPaperHeight=40\n[PageColumns]\nColCount=1\n"
                                         "[Label]\nWidth=58\nHeight=38\n[Field3]\nWidth=40\nHeight=5\nLeft=2\nTop=2\n"
                                         "[FieldBCode]\nWidth=40\nHeight=15\nLeft=5\nTop=15\n");
    appData.writeFile("labels/A4 SHEET.LBL", "[PageColumns]\nColCount=3\n[Label]\nWidth=70\nHeight=37\n");
    ASSERT_TRUE(start());
    script.handleNextDialog([](QDialog &dialog) {
        auto &chooser = dynamic_cast<Labels::TFormCustom &>(dialog);
        chooser.SelectFile(1);
        chooser.BitBtnOKClick();
        return dialog.result();
    });
    int pages = 0;
    QStringList texts;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &preview = dynamic_cast<ReportPreview &>(dialog);
        expectCleanPages(preview.document());
        pages = preview.document().pageCount();
        for (int page = 0; page < pages; ++page)
            texts += preview.document().page(page).texts();
        return int(QDialog::Rejected);
    });
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts(), QStringList());
    // One label to a page: 2 + 1 tickets make three pages, as the single column and 60 by 40 page
    // of ROLL allow.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(texts.count("1000000100"), 2);
    EXPECT_EQ(texts.count("1000000200"), 1);
    TicketOptions saved;
    saved.load(TicketOptions::fileName(appData.dataFolder()));
    // The chosen position is kept although the preview was closed with Rejected, and the queue
    // counts stay as they were.
    EXPECT_EQ(saved.customLabelIndex, 1);
    EXPECT_EQ(waiting("1000000100", 1), 2);
    EXPECT_EQ(waiting("1000000200", 3), 1);
}

// What is typed reaches the check as typed: a minus sign or a ninth digit once vanished
// ("-1" became 1). The dialog's OK refuses and stays; nothing is written either way.
TEST_P(TagsmithWindow, TypedTicketCountsAreRefusedAsTypedAndWriteNothing)
{
    queued("1000000100", 3, 2);
    ASSERT_TRUE(start());
    // A sign, a ninth digit and a decimal comma: one case for each way the text can fail to be a
    // whole number of up to eight digits.
    for (const char *typed : {"-1", "123456789", "1,5"}) {
        SCOPED_TRACE(typed);
        form->StringGrid2->setCurrentIndex(form->StringGrid2->model()->index(0, 0));
        script.clear();
        script.handleNextDialog([typed](QDialog &dialog) {
            auto &qty = static_cast<TFormQty &>(dialog);
            qty.Edit1->clear();
            // Real key presses, because setText would go past whatever the edit does to typed
            // keys.
            QTest::keyClicks(qty.Edit1, QString::fromLatin1(typed));
            EXPECT_EQ(qty.Edit1->text(), QString::fromLatin1(typed));
            // Shown first, as isVisible() could not tell a refused OK from an accepted one on a
            // dialog that was never visible.
            qty.show();
            qty.accept();  // OK
            EXPECT_TRUE(qty.isVisible());  // refused: the dialog stays
            qty.hide();
            return int(QDialog::Accepted);  // and were it taken anyway
        });
        form->StringGrid2DblClick();
        // Refused twice: once by the dialog's own OK, and once by the window, which checks again
        // when the handler returns Accepted regardless.
        EXPECT_EQ(script.texts(), (QStringList{TFormQty::Refusal(), TFormQty::Refusal()}));
        EXPECT_EQ(waiting("1000000100", 3), 2);
    }
    EXPECT_EQ(TFormQty::Refusal(), QStringLiteral("Please enter a whole number of tickets from 0 to 99999999."));

    // 100000 is one more than the most a branch can take here, 99999. The quantity dialog above
    // allows far more.
    for (const char *typed : {"-1", "100000", "1,5"}) {
        SCOPED_TRACE(typed);
        script.clear();
        script.handleNextDialog([typed](QDialog &dialog) {
            auto &remake = static_cast<TFormRemake &>(dialog);
            remake.Edit1->setText("1000000100");
            remake.ButtonSearchClick();
            // Qt's own call takes the row first: row 1, column 2 is the count of ARCADE, which
            // Cell() below names as 2, 1.
            remake.StringGrid2->setCurrentCell(1, 2);
            QTest::keyClicks(remake.StringGrid2, QString::fromLatin1(typed));
            EXPECT_EQ(BranchGrid::Cell(remake.StringGrid2, 2, 1), QString::fromLatin1(typed));
            remake.show();
            remake.accept();  // OK
            EXPECT_TRUE(remake.isVisible());  // refused: the dialog stays
            remake.hide();
            return int(QDialog::Accepted);
        });
        form->SpeedButton11Click();
        const QString says = QStringLiteral("The quantity \"%1\" of ARCADE is refused: please enter a whole number from 0 to 99999.")
                                 .arg(QString::fromLatin1(typed));
        // As with the quantity dialog, the dialog's OK and the window after it each refuse with
        // the same text.
        EXPECT_EQ(script.texts(), (QStringList{says, says}));
        EXPECT_EQ(waiting("1000000100", 3), 2);
        EXPECT_EQ(waiting("1000000100", 1), -1);  // no row made
    }
}

TEST_P(TagsmithWindow, RemakeOkBeforeAnyProductWritesNothing)
{
    queued("1000000100", 3, 2);
    ASSERT_TRUE(start());
    // Returns Accepted without going through accept(), so it is the window that must notice that
    // no product was loaded.
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->SpeedButton11Click();
    DbQuery rows(session());
    rows.run("SELECT COUNT(*) AS N FROM BRANCHSTOCK");
    EXPECT_EQ(rows.integer("N"), 1);
    EXPECT_EQ(waiting("1000000100", 3), 2);
}

// Follows Search from a partial PLU to a loaded product, then Advanced Search to a result list
// that is cancelled.
TEST_P(TagsmithWindow, RemakeOfAPartOfAPluSearchesWithItAndBothSearchPathsCountTheProducts)
{
    ASSERT_TRUE(start());
    script.handleNextDialog([this](QDialog &dialog) {
        auto &remake = static_cast<TFormRemake &>(dialog);
        remake.Edit1->setText("10000001");
        // Registered inside the running handler, because these dialogs open from within the Remake
        // dialog when ButtonSearchClick() is called.
        script.handleNextDialog([](QDialog &search) {
            auto &criteria = static_cast<Office::TFormAdvancedSearch &>(search);
            EXPECT_EQ(criteria.EditPLU->text(), QStringLiteral("10000001"));
            EXPECT_FALSE(criteria.ClearOnShow);
            return int(QDialog::Accepted);
        });
        script.handleNextDialog([](QDialog &results) {
            auto &found = static_cast<Office::TFormSearchResults &>(results);
            // 10000001 begins only the first product's PLU, so one product is found. With the
            // criteria emptied further down, both are.
            EXPECT_TRUE(found.PanelFound->text().contains("1"));
            EXPECT_EQ(found.SelectedPLU(), QStringLiteral("1000000100"));
            return int(QDialog::Accepted);
        });
        remake.ButtonSearchClick();
        EXPECT_EQ(remake.PanelPLU->text(), QStringLiteral("1000000100"));

        // Advanced Search: every product (the criteria emptied), the found count set too.
        script.handleNextDialog([](QDialog &search) {
            static_cast<Office::TFormAdvancedSearch &>(search).EditPLU->clear();
            return int(QDialog::Accepted);
        });
        script.handleNextDialog([](QDialog &results) {
            auto &found = static_cast<Office::TFormSearchResults &>(results);
            EXPECT_TRUE(found.PanelFound->text().contains("2"));
            return int(QDialog::Rejected);
        });
        remake.ButtonAdvancedSearchClick();
        // The cancelled result list left 1000000100 loaded, so this 4 goes to its first branch,
        // ARCADE. HIGH STREET stays at 0 and gets no row, which waiting() reports as -1.
        BranchGrid::SetCell(remake.StringGrid2, 2, 1, "4");
        return int(QDialog::Accepted);
    });
    form->SpeedButton11Click();
    EXPECT_EQ(waiting("1000000100", 3), 4);
    EXPECT_EQ(waiting("1000000100", 1), -1);
}

TEST_P(TagsmithWindow, TickingShowPriceWritesEveryOption)
{
    ASSERT_TRUE(start());
    form->ComboBoxField[5]->setCurrentIndex(FullPlu);
    // Changing the tick saves at once and takes the field choice above along, with no print
    // needed.
    form->CheckBoxShowPrice->setChecked(false);
    TicketOptions saved;
    saved.load(TicketOptions::fileName(appData.dataFolder()));
    EXPECT_FALSE(saved.showPrice);
    EXPECT_EQ(saved.fields[5], int(FullPlu));
    form->CheckBoxShowPrice->setChecked(true);
    saved.load(TicketOptions::fileName(appData.dataFolder()));
    EXPECT_TRUE(saved.showPrice);
}

INSTANTIATE_DATABASE_TEST(TagsmithWindow);

} // namespace
