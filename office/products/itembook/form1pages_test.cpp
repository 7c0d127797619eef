// The product file's stock, picture and comments pages and the editors it starts.
#include "office/framework/programlauncher.h"
#include "office/products/itembook/itembookfixture.h"
#include "office/products/itembook/stockgrid.h"
#include "office/framework/productpictures.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. In the picture
// test a missing file therefore fails the comparisons instead of stopping the run.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds a second branch and two rights to the shared fixture. The cell helpers see what the stock
// page shows, while stockRow reads the database, so a test can tell typed figures from saved ones.
class ItembookPages : public ItembookTesting::ItembookFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below go into the database it prepares.
        ItembookFixture::SetUp();
        // ARCADE has the higher ID but comes first in the grid: row 0 is branch 2, row 1 is branch
        // 1 (HIGH STREET) and row 2 holds the totals. The row numbers in the tests below rely on
        // this.
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (2, 'ARCADE')"));
        grant(QStringLiteral("Edit Stock"));
        grant(QStringLiteral("Ticket Printer"));
    }

    // Gives the MANAGER level one more right. It inserts without looking for an existing row, so
    // the test that grants Edit Stock again deletes the first row beforehand.
    void grant(const QString &right)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', :F)"));
        insert.bindValue(QStringLiteral(":F"), right);
        insert.exec();
    }

    QString cell(int row, int column) const { return form->StringGridStock->item(row, column)->text(); }
    // Sets the item's text directly, without an editor or key presses. The item must already
    // exist, so the stock page has to be filled first. Tests about real typing open the cell's
    // editor instead.
    void type(int row, int column, const QString &text) { form->StringGridStock->item(row, column)->setText(text); }

    // Gives the saved row as quantity/price, for example "12/0.00", or "none" when the branch has
    // no row. That keeps a missing row apart from a row of zeros, which reads "0/0.00".
    QString stockRow(int branch)
    {
        DbQuery query(session(), QStringLiteral("SELECT STOCK_QUANTITY, BSRETAIL_PRICE FROM BRANCHSTOCK "
                                                "WHERE PLU = '0000000100' AND BRANCH_ID = :B"));
        query.bindValue(QStringLiteral(":B"), branch);
        query.exec();
        return query.eof() ? QStringLiteral("none")
                           : query.text(QStringLiteral("STOCK_QUANTITY")) + QLatin1Char('/')
                + query.money(QStringLiteral("BSRETAIL_PRICE")).toText();
    }

    // The next file dialog chooses the file.
    void choosePicture(const QString &path)
    {
        // Call this before the click that opens the dialog, since it only leaves a handler
        // waiting. The path is captured by value because the handler runs after this helper has
        // returned.
        script.handleNextDialog([path](QDialog &dialog) {
            // The cast is to a reference, so a dialog of another kind throws std::bad_cast rather
            // than being accepted by mistake.
            auto &files = dynamic_cast<QFileDialog &>(dialog);
            EXPECT_EQ(files.nameFilters(), QStringList{QStringLiteral("JPEG Image File (*.jpg)")});
            files.selectFile(path);
            return int(QDialog::Accepted);
        });
    }
};

// The page buttons need both a shown product and view mode: they are hidden before a product is
// shown and the stock button is hidden again once editing starts.
TEST_P(ItembookPages, PageButtonsShowOnlyWithAProductInViewMode)
{
    start();
    EXPECT_FALSE(form->ButtonStock->isVisibleTo(form.get()));
    show(QStringLiteral("0000000100"));
    EXPECT_TRUE(form->ButtonStock->isVisibleTo(form.get()));
    EXPECT_TRUE(form->ButtonComments->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ButtonImage->isVisibleTo(form.get()));  // pictures off
    form->ButtonEditClick();
    EXPECT_FALSE(form->ButtonStock->isVisibleTo(form.get()));
}

TEST_P(ItembookPages, StockPageShowsTheShownProductByBranchIdWithTotals)
{
    // The stock row carries an outdated branch name. The grid is expected to say HIGH STREET, so
    // the name must come from BRANCHES through the ID and not from this row.
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, MIN_STOCK_QUANTITY, BSRETAIL_PRICE) "
                           "VALUES ('0000000100', 1, 'OLD NAME', -3, 2, 12.5)"));
    start();
    show(QStringLiteral("0000000100"));
    form->EditPLU->setText(QStringLiteral("0000012300"));  // typed over, not shown
    form->ButtonStockClick();
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheetStockDetails);
    EXPECT_EQ(form->PanelStockPLU->text(), QStringLiteral("0000000100"));
    EXPECT_EQ(form->PanelStockSKU->text(), QStringLiteral("VK-1"));
    EXPECT_EQ(form->PanelStockAction->text(), QStringLiteral("EDIT"));
    // Two branches and the totals row. ARCADE has no stock row but is still listed, with zeros.
    ASSERT_EQ(form->StringGridStock->rowCount(), 3);
    // Columns 0, 1, 2 and 5 are the branch name, stock, minimum stock and retail price. The bar
    // before the last totals cell makes its emptiness visible: quantities are summed, prices are
    // not.
    const QStringList rows = {cell(0, 0) + QLatin1Char(' ') + cell(0, 1) + QLatin1Char(' ') + cell(0, 5),
                              cell(1, 0) + QLatin1Char(' ') + cell(1, 1) + QLatin1Char(' ') + cell(1, 2) + QLatin1Char(' ') + cell(1, 5),
                              cell(2, 0) + QLatin1Char(' ') + cell(2, 1) + QLatin1Char(' ') + cell(2, 2) + QLatin1Char('|') + cell(2, 5)};
    EXPECT_EQ(rows, (QStringList{"ARCADE 0 0.00", "HIGH STREET -3 2 12.50", "Totals -3 2|"}));
    EXPECT_TRUE(form->ButtonAddStock->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ButtonApplyStock->isVisibleTo(form.get()));
}

TEST_P(ItembookPages, FiguresAreColouredByTheirSign)
{
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY) VALUES ('0000000100', 1, -3, 4)"));
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonStockClick();
    StockGrid *grid = form->StringGridStock;
    // The current cell is put in the name column, which is not sampled, so a highlight there
    // cannot change the colours compared below.
    grid->setCurrentCell(0, 0);
    const QImage painted = grid->viewport()->grab().toImage();
    // Samples the cell's background near its left edge, at mid height, to keep clear of the
    // digits. visualItemRect uses viewport coordinates, which is why the viewport was grabbed and
    // not the whole grid.
    auto colourAt = [&](int row, int column) {
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        return QColor(painted.pixel(cell.left() + 4, cell.center().y()));
    };
    EXPECT_EQ(colourAt(1, 1), QColor(255, 0, 0));    // HIGH STREET's stock -3
    EXPECT_EQ(colourAt(1, 2), QColor(0, 128, 0));    // its minimum 4
    EXPECT_EQ(colourAt(0, 1), QColor(Qt::white));    // ARCADE's 0
    EXPECT_EQ(colourAt(2, 1), QColor(255, 0, 0));    // the negative total
    // The minimum's total is 0 + 4 = 4, yet it keeps the fixed colour: in the totals row a
    // positive figure is not painted green, while a negative one is still red.
    EXPECT_EQ(colourAt(2, 2), StockGrid::FixedColour);
}

TEST_P(ItembookPages, AddApplyAddsToTheRowsAsTheyAreAndReportsAfterTheCommit)
{
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY) VALUES ('0000000100', 1, 2)"));
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonStockClick();
    // Add mode starts with zeros in the cells, so what is typed is an amount to add and not the
    // new figure.
    form->ButtonAddStockClick();
    EXPECT_EQ(form->PanelStockAction->text(), QStringLiteral("Add"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("0"));  // the totals row too
    type(1, 1, QStringLiteral("5"));
    type(0, 5, QStringLiteral("1.5"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("5"));
    // A sale booked meanwhile survives.
    std::unique_ptr<DbSession> other = openSession();
    // A second session changes the stock from 2 to 7 after the page was loaded. Apply must then
    // give 7 + 5 = 12; adding to the loaded figure would give 7 and lose the sale.
    DbQuery sale(*other, QStringLiteral("UPDATE BRANCHSTOCK SET STOCK_QUANTITY = 7 WHERE PLU = '0000000100' AND BRANCH_ID = 1"));
    sale.exec();
    // Drops earlier messages, so the exact comparison below sees only what Apply reports.
    script.clear();
    form->ButtonApplyStockClick();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Stock saved successfully.")});
    EXPECT_EQ(stockRow(1), QStringLiteral("12/0.00"));
    // ARCADE had no stock row. Typing a price alone creates one, with quantity 0 and price 1.50.
    EXPECT_EQ(stockRow(2), QStringLiteral("0/1.50"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("12"));  // reloaded
    EXPECT_EQ(form->PanelStockQty->text(), QStringLiteral("12"));  // the product shown again
    EXPECT_FALSE(form->ButtonApplyStock->isVisibleTo(form.get()));
}

TEST_P(ItembookPages, AFailedApplyWritesNothingAndKeepsTheTypedCells)
{
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonStockClick();
    form->ButtonEditStockClick();
    // A valid figure in row 0 ahead of a bad one in row 1. That ARCADE is still "none" afterwards
    // shows that Apply is all or nothing, not saved row by row up to the error.
    type(0, 1, QStringLiteral("4"));
    type(1, 5, QStringLiteral("12x"));
    form->ButtonApplyStockClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("The Retail Price of branch HIGH STREET is not a number")));
    EXPECT_FALSE(script.sawText(QStringLiteral("Stock saved successfully.")));
    EXPECT_EQ(stockRow(1), QStringLiteral("none"));
    EXPECT_EQ(stockRow(2), QStringLiteral("none"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("4"));
    EXPECT_EQ(cell(1, 5), QStringLiteral("12x"));
    EXPECT_TRUE(form->ButtonApplyStock->isVisibleTo(form.get()));

    // A product deleted meanwhile.
    type(1, 5, QStringLiteral("12"));
    execute(QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = '0000000100'"));
    script.clear();
    form->ButtonApplyStockClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("no longer exists")));
    EXPECT_EQ(stockRow(1), QStringLiteral("none"));
}

// Without the right, a command must show the refusal, leave the page in view mode and change no
// data. The right is granted later without restarting the form, so it has to be looked up when the
// command runs.
TEST_P(ItembookPages, TheStockRightGuardsAddEditAndTheCopyCommands)
{
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY) VALUES ('0000000100', 1, 6, 1)"));
    execute(QStringLiteral("DELETE FROM SECURITY WHERE SECURITY_FUNCTION = 'Edit Stock'"));
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonStockClick();
    const QString refusal = QStringLiteral("Sorry, you do not have the required security level for function: Edit Stock");
    const QList<std::function<void()>> commands = {[&] { form->ButtonAddStockClick(); }, [&] { form->ButtonEditStockClick(); },
                                                   [&] { form->CopyStock(BranchStockPage::Copy::MinStock); }};
    for (const auto &command : commands) {
        script.clear();
        command();
        EXPECT_EQ(script.texts(), QStringList{refusal});
        EXPECT_EQ(form->PanelStockAction->text(), QStringLiteral("EDIT"));
        EXPECT_TRUE(form->ButtonAddStock->isVisibleTo(form.get()));
    }
    // The refused copy would have set the minimum to the stock figure, 6. It must still be 1.
    DbQuery min(session(), QStringLiteral("SELECT MIN_STOCK_QUANTITY FROM BRANCHSTOCK WHERE BRANCH_ID = 1"));
    min.exec();
    EXPECT_EQ(min.integer(QStringLiteral("MIN_STOCK_QUANTITY")), 1);

    grant(QStringLiteral("Edit Stock"));
    script.clear();
    // Copies the stock of 6 into both minimum and maximum, for branches that already have a stock
    // row.
    form->CopyStock(BranchStockPage::Copy::MinAndMaxStock);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Min and Max Stock saved successfully.")});
    EXPECT_EQ(cell(1, 2), QStringLiteral("6"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("6"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("0"));  // ARCADE has no row and gets none
    EXPECT_EQ(stockRow(2), QStringLiteral("none"));
}

TEST_P(ItembookPages, EnterWalksTheBranchRowsAndNeverTheTotals)
{
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonStockClick();
    form->ButtonEditStockClick();
    StockGrid *grid = form->StringGridStock;
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 1);
    // The cell is emptied before Enter, to show that leaving it this way fills in 0 rather than
    // keeping a blank that Apply would have to read.
    type(0, 1, QString());
    grid->EnterPressed();
    EXPECT_EQ(cell(0, 1), QStringLiteral("0"));  // an emptied quantity becomes 0
    EXPECT_EQ(grid->currentColumn(), 2);
    // Column 5 of row 1 is the last editable place, so Enter wraps to row 0, column 1 and skips
    // the totals in row 2.
    grid->setCurrentCell(1, 5);
    grid->EnterPressed();
    EXPECT_EQ(grid->currentRow(), 0);  // from the last branch row back to the first
    EXPECT_EQ(grid->currentColumn(), 1);
    grid->setCurrentCell(2, 1);  // the totals row cannot be chosen
    EXPECT_EQ(grid->currentRow(), 0);
    // Typed keys reach the cells as they are: Apply reads them and refuses, never a filter.
    grid->setCurrentCell(0, 1);
    // Opens the cell's real editor, so the keys below take the same way as a user's. The direct
    // setter used above would bypass any filter on the line edit.
    grid->editItem(grid->item(0, 1));
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("712345678"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cell(0, 1), QStringLiteral("712345678"));
    EXPECT_EQ(grid->currentColumn(), 2);  // Enter moved on
    EXPECT_EQ(cell(2, 1), QStringLiteral("712345678"));  // the totals follow
}

// What is typed into a stock cell is what Apply reads: a minus sign or a tenth digit once
// vanished ("-5" saved as 5); now Apply refuses the cell, names it, and writes nothing.
TEST_P(ItembookPages, TypedStockCellsAreReadAsTypedAndRefused)
{
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonStockClick();
    form->ButtonEditStockClick();
    StockGrid *grid = form->StringGridStock;
    // One refused entry: the grid column, the keys typed, and a part of the message Apply must
    // show.
    struct Case
    {
        int column;
        const char *typed;
        const char *says;
    };
    // Whole-number columns refuse a sign, a tenth digit and a comma. The price column has two
    // different refusals: 1.2345 is a number with too many decimals, while 1.2.3a is not a number
    // at all.
    const Case cases[] = {
        {1, "-5", "The Stock of branch ARCADE is not a whole number: \"-5\". Nothing was saved."},
        {2, "1234567890", "The Min Stock of branch ARCADE is not a whole number: \"1234567890\". Nothing was saved."},
        {4, "1,5", "The Barcodes of branch ARCADE is not a whole number: \"1,5\". Nothing was saved."},
        {5, "1.2345", "'1.2345' is not a valid price (PLU: 0000000100): a price has at most two decimals."},
        {5, "1.2.3a", "The Retail Price of branch ARCADE is not a number: \"1.2.3a\". Nothing was saved."},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.typed);
        // Qt deletes a closed cell editor later, through a posted event. Unless that is carried
        // out here, findChild below could return the previous case's editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a closed editor goes
        grid->setCurrentCell(0, test.column);
        grid->editItem(grid->item(0, test.column));
        auto *editor = grid->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, QString::fromLatin1(test.typed));
        // Checked before Enter as well as after, so a character lost in the editor is told apart
        // from one lost when the text is put into the cell.
        EXPECT_EQ(editor->text(), QString::fromLatin1(test.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(cell(0, test.column), QString::fromLatin1(test.typed));
        script.clear();
        form->ButtonApplyStockClick();
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().first().contains(QString::fromLatin1(test.says))) << script.texts().first().toStdString();
        EXPECT_EQ(stockRow(1), QStringLiteral("none"));
        EXPECT_EQ(stockRow(2), QStringLiteral("none"));
        // Puts a valid figure back. Otherwise the next Apply could refuse this cell and the
        // message would not belong to the case being tested.
        type(0, test.column, test.column == 5 ? QStringLiteral("0.00") : QStringLiteral("0"));
    }
}

TEST_P(ItembookPages, TicketPrinterOpensFromTheProgramsFolderWithItsRight)
{
    start();
    show(QStringLiteral("0000000100"));
    {
        // The list names the programs this launcher can find. Each block has its own launcher, so
        // its starts are counted from nothing.
        ScriptedLauncher launcher({QStringLiteral("Tagsmith")});
        form->ViewTagsmith1Click();
        ASSERT_EQ(launcher.starts().size(), 1);
        EXPECT_EQ(launcher.starts().first().how, ScriptedLauncher::How::Open);
        EXPECT_EQ(launcher.starts().first().commandLine, QStringLiteral("Tagsmith"));
        EXPECT_TRUE(launcher.starts().first().started);
    }
    {
        ScriptedLauncher launcher;  // no Tagsmith in the programs' folder: logged, not shown
        script.clear();
        form->ViewTagsmith1Click();
        EXPECT_TRUE(script.texts().isEmpty());
        QFile log(dm->LogFileName());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("Tagsmith could not be opened"));
    }
    {
        // Taken away while the form is running. The launcher could find the program, so the empty
        // list of starts shows that the right is checked before the launch.
        execute(QStringLiteral("DELETE FROM SECURITY WHERE SECURITY_FUNCTION = 'Ticket Printer'"));
        ScriptedLauncher launcher({QStringLiteral("Tagsmith")});
        form->ViewTagsmith1Click();
        EXPECT_TRUE(launcher.starts().isEmpty());
        EXPECT_TRUE(script.sawText(QStringLiteral("required security level for function: Ticket Printer")));
    }
}

// Picture sequences on a product whose picture file is there: what is on disk and in
// IMAGE_FILENAME afterwards.
TEST_P(ItembookPages, PictureCommandsChangeFilesOnlyWhenTheProductIsSaved)
{
    // Pictures are off by default here, as the first test shows, so the setting has to be written
    // before start.
    settings("LOUseImages=1\r\n");
    start();
    const QString images = form->ImagesPath;
    ASSERT_TRUE(QDir().mkpath(images));
    const QString file = images + QStringLiteral("0000000100.jpg");
    // A folder of its own: the same test may run at once on the other database.
    const QTemporaryDir chosenFolder;
    ASSERT_TRUE(chosenFolder.isValid());
    const QString chosen = chosenFolder.filePath(QStringLiteral("chosen.png"));
    QImage blue(12, 12, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // A PNG on purpose: the saved picture must be a JPEG, so copying the chosen file unchanged
    // would fail the check of its first bytes below.
    ASSERT_TRUE(blue.save(chosen, "PNG"));

    enum Step { Load, Clear, Cancel, Save };
    // The steps are carried out in edit mode. The other fields say whether the file is still there
    // afterwards, whether its bytes are unchanged, and what IMAGE_FILENAME holds, an empty string
    // meaning no picture.
    struct Case
    {
        const char *name;
        QList<Step> steps;
        bool fileAfter;
        bool original;  // the file still holds the original bytes
        QString nameAfter;
    };
    // Only a sequence ending in Save may touch the file. In the last case the load replaces the
    // pending clear, so saving must write the new picture and not delete it.
    const QList<Case> cases = {
        {"clear then save deletes", {Clear, Save}, false, false, QString()},
        {"clear then cancel keeps", {Clear, Cancel}, true, true, QStringLiteral("0000000100.jpg")},
        {"load then cancel keeps", {Load, Cancel}, true, true, QStringLiteral("0000000100.jpg")},
        {"load then save rewrites as JPEG", {Load, Save}, true, false, QStringLiteral("0000000100.jpg")},
        {"clear, load, save keeps a picture", {Clear, Load, Save}, true, false, QStringLiteral("0000000100.jpg")},
    };
    for (const Case &test : cases) {
        // Each case starts with a fresh red picture and a restored IMAGE_FILENAME, since an
        // earlier case may have deleted or replaced both. The product is shown again after that,
        // so the form reads the restored state.
        QImage red(12, 12, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(file, "JPG"));
        const QByteArray original = readAll(file);
        execute(QStringLiteral("UPDATE PRODUCTS SET IMAGE_FILENAME = '0000000100.jpg' WHERE PLU = '0000000100'"));
        show(QStringLiteral("0000000100"));
        form->ButtonImageClick();
        EXPECT_TRUE(form->ImageLarge->isVisibleTo(form.get())) << test.name;
        EXPECT_FALSE(form->ButtonLoadImage->isVisibleTo(form.get())) << test.name;
        form->ButtonEditClick();
        EXPECT_TRUE(form->ButtonLoadImage->isVisibleTo(form.get())) << test.name;
        for (const Step step : test.steps) {
            switch (step) {
            case Load:
                // The handler has to be waiting before the click, because the click opens the
                // dialog.
                choosePicture(chosen);
                form->ButtonLoadImageClick();
                EXPECT_TRUE(form->ImageLarge->isVisibleTo(form.get())) << test.name;
                break;
            case Clear:
                form->ButtonClearImageClick();
                EXPECT_FALSE(form->ImageLarge->isVisibleTo(form.get())) << test.name;
                EXPECT_TRUE(QFile::exists(file)) << test.name;  // nothing deleted yet
                break;
            case Cancel:
                form->ButtonCancelClick();
                break;
            case Save:
                form->ButtonApplyClick();
                break;
            }
        }
        EXPECT_EQ(QFile::exists(file), test.fileAfter) << test.name;
        if (test.fileAfter) {
            // The bytes are compared only when a file is expected. The original is red and the
            // chosen picture blue, so a rewritten file differs from the original.
            EXPECT_EQ(readAll(file) == original, test.original) << test.name;
            // A JPEG file begins with these three bytes. The explicit length belongs to the
            // literal and must change with it.
            EXPECT_TRUE(readAll(file).startsWith(QByteArray("\xFF\xD8\xFF", 3))) << test.name;
        }
        EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("IMAGE_FILENAME")), test.nameAfter) << test.name;
    }
    QFile::remove(file);
}

// A clone starts with the original's picture, but the file still belongs to product 0000000100.
// Clearing it on the clone may only leave the clone without a name; deleting the file would break
// the original.
TEST_P(ItembookPages, ClearingTheClonesPictureKeepsTheOriginalsFile)
{
    settings("LOUseImages=1\r\n");
    start();
    ASSERT_TRUE(QDir().mkpath(form->ImagesPath));
    const QString file = form->ImagesPath + QStringLiteral("0000000100.jpg");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file, "JPG"));
    show(QStringLiteral("0000000100"));
    form->SpeedButtonCloneClick();
    form->ButtonImageClick();
    form->ButtonClearImageClick();
    form->EditSKU->setText(QStringLiteral("VK-2"));
    form->EditDescription->setText(QStringLiteral("PLAIN JUMPER"));
    form->ButtonApplyClick();
    // The clone is saved under a new PLU. This check stops the test on failure, because the lines
    // below look the new product up by that number.
    ASSERT_EQ(form->CurrentPLU, QStringLiteral("0000000400"));
    EXPECT_EQ(column(QStringLiteral("0000000400"), QStringLiteral("IMAGE_FILENAME")), QString());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("IMAGE_FILENAME")), QStringLiteral("0000000100.jpg"));
    QFile::remove(file);
}

TEST_P(ItembookPages, ClearingAPictureNamedOutsideTheFolderDeletesNothing)
{
    settings("LOUseImages=1\r\n");
    start();
    // cleanPath resolves the "..", which places the file beside the pictures folder. The
    // database's name is part of the file name so that runs on the two databases do not share a
    // file.
    const QString outside = QDir::cleanPath(form->ImagesPath + QStringLiteral("/../Logo-%1.jpg").arg(isPostgres() ? "pg" : "sqlite"));
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::green);
    ASSERT_TRUE(logo.save(outside, "JPG"));
    // The stored name climbs out of the folder, for example "../Logo-sqlite.jpg". Saving must
    // still clear the name, but leave the file alone and tell the user that it was not deleted.
    execute(QStringLiteral("UPDATE PRODUCTS SET IMAGE_FILENAME = '../%1' WHERE PLU = '0000000100'").arg(QFileInfo(outside).fileName()));
    show(QStringLiteral("0000000100"));
    form->ButtonEditClick();
    form->ButtonClearImageClick();
    form->ButtonApplyClick();
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(script.sawText(QStringLiteral("its old picture could not be deleted")));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("IMAGE_FILENAME")), QString());
    QFile::remove(outside);
}

TEST_P(ItembookPages, CommentsRoundTripAndAFailureIsReported)
{
    execute(QStringLiteral("UPDATE PRODUCTS SET POS_COMMENTS = 'Matching \"scarf\"' WHERE PLU = '0000000100'"));
    start();
    show(QStringLiteral("0000000100"));
    form->EditPLU->setText(QStringLiteral("0000012300"));  // typed over: the shown product counts
    form->ButtonCommentsClick();
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheetComments);
    EXPECT_EQ(form->PanelCommentsPLU->text(), QStringLiteral("0000000100"));
    EXPECT_EQ(form->Memo2->toPlainText(), QStringLiteral("Matching \"scarf\""));
    form->Memo1->setPlainText(QStringLiteral("xx abc yy\nIt's warm"));
    // textCursor returns a copy, so the selection takes effect only when setTextCursor hands it
    // back. Positions 3 to 6 cover "abc".
    QTextCursor cursor = form->Memo1->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    form->Memo1->setTextCursor(cursor);
    form->InsertTag(QStringLiteral("<b>"), QStringLiteral("</b>"));
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("xx <b>abc</b> yy\nIt's warm"));
    // The cursor ends behind the closing tag: 3 characters before the selection, 3 for the opening
    // tag, 3 for "abc" and 4 for the closing tag make 13.
    EXPECT_EQ(form->Memo1->textCursor().position(), 13);
    EXPECT_FALSE(form->Memo1->textCursor().hasSelection());
    cursor.movePosition(QTextCursor::End);
    form->Memo1->setTextCursor(cursor);
    // With an empty closing tag and no selection, just the one tag is inserted at the cursor, here
    // at the end of the text.
    form->InsertTag(QStringLiteral("<br />"), QString());
    script.clear();
    form->SpeedButton4Click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Comments were saved successfully!")});
    // Line breaks are stored as CR LF, although the memo gives them as LF. Reading the comments
    // back below must turn them into single breaks again.
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("COMMENTS")), QStringLiteral("xx <b>abc</b> yy\r\nIt's warm<br />"));
    EXPECT_EQ(column(QStringLiteral("0000012300"), QStringLiteral("COMMENTS")), QString());
    form->ButtonCommentsClick();
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("xx <b>abc</b> yy\nIt's warm<br />"));

    // With the product gone, the save has no row to change. That must give one message and no
    // report of success.
    execute(QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = '0000000100'"));
    script.clear();
    form->SpeedButton4Click();
    EXPECT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.sawText(QStringLiteral("deleted meanwhile"))) << script.texts().join(u'|').toStdString();
}

// The editors run by their bare names from the programs' folder and are waited for; the list
// comes back with the same entry selected, found by its ID.
TEST_P(ItembookPages, EditorsReloadTheirListAndReselectByID)
{
    start();
    show(QStringLiteral("0000000100"));
    ASSERT_EQ(form->ComboBoxSuppliers->currentText(), QStringLiteral("VELLOW KNITWEAR=1"));
    ScriptedLauncher launcher({QStringLiteral("Suppliers"), QStringLiteral("Categories"), QStringLiteral("Departments"),
                               QStringLiteral("Marques"), QStringLiteral("Taxbands")});
    bool disabledWhileWaiting = false;
    // Plays the part of the user working in the editor: it runs while the form waits and changes
    // the data through a session of its own. The form's state is noted here because it is enabled
    // again once the wait is over.
    launcher.setWhileWaiting([&](const ScriptedLauncher::Start &start) {
        disabledWhileWaiting = !form->isEnabled();
        std::unique_ptr<DbSession> editor = openSession();
        if (start.commandLine == QLatin1String("Suppliers"))
            DbQuery(*editor, QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (20, 'SUPPLIER', 'AAA NEW')")).exec();
        else if (start.commandLine == QLatin1String("Marques"))
            DbQuery(*editor, QStringLiteral("DELETE FROM PARAMETERS WHERE ID = 5")).exec();
    });
    int changes = 0;
    // The new supplier moves the selected one down a place. No change of index may be signalled
    // for that, as handlers would take the reload for a choice made by the user.
    QObject::connect(form->ComboBoxSuppliers, &QComboBox::currentIndexChanged, [&] { ++changes; });
    form->Label2DblClick();
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().first().commandLine, QStringLiteral("Suppliers"));
    EXPECT_EQ(launcher.starts().first().workingFolder, dm->ExePath);
    EXPECT_TRUE(launcher.starts().first().wait);
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->ComboBoxSuppliers->itemText(0), QStringLiteral("AAA NEW=20"));
    EXPECT_EQ(form->ComboBoxSuppliers->currentText(), QStringLiteral("VELLOW KNITWEAR=1"));
    EXPECT_EQ(changes, 0);

    // The selected brand deleted in the editor: nothing selected.
    form->Label6DblClick();
    EXPECT_EQ(form->ComboBoxBrands->currentIndex(), -1);
    form->Label9DblClick();
    EXPECT_EQ(form->ComboBoxTaxbands->currentText(), QStringLiteral("STANDARD=7"));
    // This one editor reloads two lists, categories and departments, and both must keep their
    // selection.
    form->Label11DblClick();
    EXPECT_EQ(form->ComboBoxCategories->currentText(), QStringLiteral("WOMENSWEAR=3"));
    EXPECT_EQ(form->ComboBoxDepartments->currentText(), QStringLiteral("KNITWEAR=4"));
    QStringList programs;
    for (const ScriptedLauncher::Start &start : launcher.starts())
        programs.append(start.commandLine);
    EXPECT_EQ(programs, (QStringList{"Suppliers", "Marques", "Taxbands", "Departments"}));
}

TEST_P(ItembookPages, DepartmentsWithNoCategoryAndAMissingEditor)
{
    start();
    form->ButtonAddClick();
    // A marker entry: reloading the department list would remove it. It must survive, since
    // without a chosen category there are no departments to load.
    form->ComboBoxDepartments->addItem(QStringLiteral("LEFT AS IT WAS=99"));
    ScriptedLauncher launcher;  // no editor in the programs' folder
    // The start fails because the launcher knows no programs. The category list must be reloaded
    // even so, and the form must not stay disabled.
    form->Label11DblClick();
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_FALSE(launcher.starts().first().started);
    EXPECT_EQ(form->ComboBoxCategories->count(), 1);  // reloaded all the same
    EXPECT_EQ(form->ComboBoxCategories->currentIndex(), -1);
    EXPECT_EQ(form->ComboBoxDepartments->itemText(0), QStringLiteral("LEFT AS IT WAS=99"));
    EXPECT_TRUE(form->isEnabled());
}

// Supplies the databases as test parameters. GoogleTest does not run the bodies of parameterised
// tests that are never instantiated.
INSTANTIATE_DATABASE_TEST(ItembookPages);

} // namespace
