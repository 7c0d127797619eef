/*
 * Drives the returns window against a test database, with scripted dialogs taking the user's
 * place. A test queues handlers for the dialogs it expects, calls the window's click methods and
 * then checks the widgets, the messages seen, the RETURNS rows and the stock figures. start()
 * builds a fresh data module and window, so settings and rights have to be in place before it
 * runs. Branch 3 is the usual source and branch 2 the one that holds returned goods, so a saved
 * return shows as stock moving from 3 to 2.
 */
#include "office/purchasing/sendback/form1.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/pickdialogs/formaddproducts.h"
#include "office/framework/pickdialogs/formreturnssearchresults.h"
#include "office/framework/pickdialogs/formsupplierlist.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "office/framework/productpictures.h"
#include "office/purchasing/sendback/formoptions.h"
#include "office/purchasing/sendback/testing/returnfixture.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pagecheck.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include <memory>

namespace {

using Sendback::TForm1;

class SendbackWindow : public ReturnFixture
{
protected:
    void SetUp() override
    {
        ReturnFixture::SetUp();
        // Office branch 0 sets no limit on the branches; a test that wants one writes the settings
        // again before start().
        useOfficeBranch(0);
        appData.writeFile("user.txt", "CLERK1\r\n3\r\n");
        execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Returns To Supplier')");
        // Ten pieces at branch 3 are the starting point of the stock checks: a return of 4 leaves
        // 6 there.
        setStock("0000000100", 3, 10);
    }

    // The window goes before the data module whose session it works on, and both go before the
    // base fixture's own clean-up.
    void TearDown() override
    {
        form.reset();
        dm.reset();
        ReturnFixture::TearDown();
    }

    // Replaces the whole settings file, so it takes effect with the data module that the next
    // start() builds.
    void useOfficeBranch(int branch)
    {
        appData.writeSettings("[Database]\r\nDBHost=" + QDir::tempPath().toUtf8() + "\r\n[Local]\r\nLOBranchID="
                              + QByteArray::number(branch) + "\r\n");
    }

    void start()
    {
        // An earlier window is destroyed before its data module is replaced, which lets a test
        // call start() again as another office.
        form.reset();
        dm = std::make_unique<TestDMDB>(DatabaseTest::settings(), QDir::tempPath() + "/Sendback");
        form = std::make_unique<TForm1>();
        form->FirstShow();
    }

    // Add: the supplier on the given row of the pick list.
    void add(int supplierRow)
    {
        // The handler is queued before the click because the click does not return until the
        // dialog has closed. The static_cast does not check the type, so the supplier list must be
        // the next dialog to open.
        script.handleNextDialog([supplierRow](QDialog &dialog) {
            auto &suppliers = static_cast<Office::Purchasing::TFormSuppliers &>(dialog);
            suppliers.ListBox1->setCurrentRow(supplierRow);
            return int(QDialog::Accepted);
        });
        form->ButtonAddClick();
    }

    // Add Products: the PLU found and the quantity typed for the source branch.
    void addProduct(const QString &plu, const QString &quantity)
    {
        // Runs inside ButtonAddProductsClick(), so a source branch must already be chosen; without
        // one the window shows a message instead of the dialog.
        script.handleNextDialog([plu, quantity](QDialog &dialog) {
            auto &products = static_cast<TFormAddProducts &>(dialog);
            products.Edit1->setText(plu);
            products.ButtonSearchClick();
            products.StringGrid2->item(1, 2)->setText(quantity);
            return int(QDialog::Accepted);
        });
        form->ButtonAddProductsClick();
    }

    // An ID that is not in the list gives index -1, which clears the choice.
    void selectSource(const QString &branchId)
    {
        form->ComboBoxSourceBranch->setCurrentIndex(form->FindSourceBranchIndex(branchId));
    }

    // The leading blanks let the save test see that the reference is trimmed.
    void fillHeader()
    {
        form->EditRef->setText("  INV 9");
        form->EditReason->setText("DAMAGED");
    }

    PrivateAppData appData;
    ScriptedMessages script;
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<TForm1> form;
};

TEST_P(SendbackWindow, TheGridShowsPicturesAsTheProductFileWritesThem)
{
    QTemporaryDir share;
    appData.writeSettings("[Database]\r\nDBHost=" + QDir::tempPath().toUtf8() + "\r\nDBSharePath=" + share.path().toUtf8()
                          + "/\r\n[Local]\r\nLOBranchID=0\r\nLOUseImages=1\r\n");
    start();
    const QString images = dm->Settings->GetImagesPath();
    ASSERT_TRUE(QDir().mkpath(images));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QString error;
    ASSERT_TRUE(ProductPictures(images).write("0000000100", picture, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::exists(images + "0000000100.jpg"));
    add(1);
    selectSource("3");
    addProduct("0000000100", "2");
    // This product has no picture file, so its row must show an empty icon.
    addProduct("0000000200", "1");
    ASSERT_EQ(form->Return().lineCount(), 2);
    EXPECT_FALSE(form->StringGrid2->item(0, TForm1::ColImage)->icon().isNull());
    EXPECT_TRUE(form->StringGrid2->item(1, TForm1::ColImage)->icon().isNull());
}

TEST_P(SendbackWindow, ANewReturnIsNumberedSavedWithItsMovesAndShownAsStored)
{
    start();
    EXPECT_EQ(form->PanelAction->text(), "View");
    EXPECT_TRUE(form->EditNo->text().isEmpty());
    add(1);  // SUPPLY HOUSE, after ACME
    ASSERT_EQ(form->PanelAction->text(), "Add");
    EXPECT_EQ(form->PanelSupplier->text(), "SUPPLY HOUSE");
    // The name is cut to ten characters, and RETURNS is still empty, so the count is 0.
    EXPECT_EQ(form->EditNo->text(), "SUPPLY HOU_0000000");
    EXPECT_EQ(form->ComboBoxSourceBranch->count(), 2);
    EXPECT_EQ(form->ComboBoxSourceBranch->currentIndex(), -1);

    form->ButtonAddProductsClick();
    EXPECT_TRUE(script.sawText("Please select a source branch!"));
    selectSource("3");
    addProduct("0000000100", "2");
    addProduct("0000000100", "3");
    // A quantity of 0 adds no line, while the same product added twice stays as two lines.
    addProduct("0000000200", "0");
    ASSERT_EQ(form->Return().lineCount(), 2);
    EXPECT_EQ(form->PanelTotalProducts->text(), "5");
    // Two pieces cost 2.25 and three cost 3.38, each rounded on its own line, which makes 5.63.
    EXPECT_EQ(form->PanelTotalCost->text(), "5.63");
    EXPECT_EQ(form->PanelTotalRetail->text(), "12.50");

    // The checks in their order.
    form->ButtonApplyClick();
    EXPECT_TRUE(script.sawText("Please enter a invoice number/reference."));
    fillHeader();
    form->ButtonApplyClick();
    EXPECT_EQ(form->EditRef->text(), "INV 9");
    EXPECT_EQ(form->PanelAction->text(), "View");
    EXPECT_EQ(form->CurrentReturnNo, "SUPPLY HOU_0000000");
    // RETURNS holds one row for each added line; the window then shows the stored return, where
    // the two rows appear as one line of 5.
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS"), 2);
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(5)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(5)));
    ASSERT_EQ(form->Return().lineCount(), 1);
    EXPECT_EQ(form->StringGrid2->item(0, TForm1::ColQty)->text(), "5");
    EXPECT_EQ(ComboSelectedName(form->ComboBoxSourceBranch), "HIGH STREET");
    EXPECT_EQ(script.unscriptedDialogs(), 0);
}

TEST_P(SendbackWindow, AFailedSaveStaysInAddAndARepeatedSaveWritesOnce)
{
    start();
    add(1);
    selectSource("3");
    addProduct("0000000100", "4");
    fillHeader();
    // Without the holding branch the save is refused as a whole, and the window keeps the keyed
    // lines for another try.
    execute("DELETE FROM BRANCHES WHERE ID = 2");
    form->ButtonApplyClick();
    EXPECT_TRUE(script.sawText("Branch 2 does not exist. No stock was moved and nothing was saved."));
    EXPECT_EQ(form->PanelAction->text(), "Add");
    EXPECT_EQ(form->Return().lineCount(), 1);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS"), 0);

    execute("INSERT INTO BRANCHES (ID, NAME) VALUES (2, 'RETURNS HOLD')");
    form->ButtonApplyClick();
    EXPECT_EQ(form->PanelAction->text(), "View");
    // One row, not two: the refused attempt left none behind.
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS"), 1);
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(6)));
}

TEST_P(SendbackWindow, ReturnToStockOnlyInViewAndOnlyOnce)
{
    start();
    add(1);
    selectSource("3");
    addProduct("0000000100", "4");
    form->StringGrid2->selectRow(0);
    // In Add mode the click does nothing at all, not even show a message, as the return is not
    // stored yet.
    form->PPMRetStockClick();
    EXPECT_FALSE(form->PPMRetStock->isEnabled());
    EXPECT_EQ(script.texts().size(), 0);
    fillHeader();
    form->ButtonApplyClick();
    ASSERT_EQ(form->PanelAction->text(), "View");
    EXPECT_TRUE(form->PPMRetStock->isEnabled());

    form->StringGrid2->selectRow(0);
    script.answerNext(true);
    form->PPMRetStockClick();
    EXPECT_TRUE(script.sawText("Are you sure you want to transfer the stock for this return back to the source branch?"));
    EXPECT_TRUE(script.sawText("Return stock has been returned to source branch"));
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(10)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(0)));

    script.clear();
    form->PPMRetStockClick();
    EXPECT_TRUE(script.sawText("Sorry, the items in this return have already been returned to stock."));
    // A second move of the 4 pieces would have made this 14.
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(10)));
}

TEST_P(SendbackWindow, TheOfficesBranchRestrictsTheWindow)
{
    ReturnStore store(session());
    SupplierReturn fromHead = newReturn(store, 1, {{"0000000100", 1}});
    const QString head = saveNew(store, fromHead);
    SupplierReturn fromHigh = newReturn(store, 3, {{"0000000200", 2}});
    const QString high = saveNew(store, fromHigh);
    struct Case
    {
        int office;
        int sources;
        QString shown;
    };
    // Office 0 sees both sources and the return stored first; office 3 sees its own branch and its
    // own return. Office 2 is the holding branch: it may choose both sources, but no return names
    // it as source, so none is shown.
    const Case cases[] = {{0, 2, head}, {3, 1, high}, {2, 2, QString()}};
    for (const Case &c : cases) {
        useOfficeBranch(c.office);
        start();
        EXPECT_EQ(form->ComboBoxSourceBranch->count(), c.sources) << c.office;
        EXPECT_EQ(form->EditNo->text(), c.shown) << c.office;
        if (c.office == 3) {
            // With a single source in the list the window chooses it unasked; Cancel then goes
            // back to the stored return.
            add(0);
            EXPECT_EQ(ComboSelectedName(form->ComboBoxSourceBranch), "HIGH STREET");
            form->ButtonCancelClick();
            EXPECT_EQ(form->EditNo->text(), high);
        }
    }
}

TEST_P(SendbackWindow, SearchShowsTheChosenReturn)
{
    ReturnStore store(session());
    SupplierReturn first = newReturn(store, 1, {{"0000000100", 1}});
    saveNew(store, first);
    SupplierReturn acme = newReturn(store, 3, {{"0000000300", 2}}, 2, "ACME");
    const QString acmeNumber = saveNew(store, acme);
    start();
    // The two handlers run in the order they are queued: first the search form, then the result
    // list.
    script.handleNextDialog([](QDialog &dialog) {
        auto &search = static_cast<Office::TFormAdvancedSearch &>(dialog);
        search.EditReturnNo->setText("ACME_");
        return int(QDialog::Accepted);
    });
    script.handleNextDialog([](QDialog &dialog) {
        auto &results = static_cast<TFormReturnsSearchResults &>(dialog);
        EXPECT_EQ(results.Cell(1, 0), "Return No:");
        EXPECT_EQ(results.Cell(9, 0), "Source Branch:");
        EXPECT_EQ(results.Cell(9, 1), "HIGH STREET");
        EXPECT_EQ(results.PanelFound->text(), "1");
        // Two pieces at 4.00; the other supplier's return does not match the number searched for.
        EXPECT_EQ(results.PanelTotalCost->text(), "8.00");
        return int(QDialog::Accepted);
    });
    form->ButtonSearchClick();
    EXPECT_EQ(form->EditNo->text(), acmeNumber);
    EXPECT_EQ(form->PanelSupplier->text(), "ACME");

    // No handler for the result list follows, since a search without a hit ends in a message.
    script.handleNextDialog([](QDialog &dialog) {
        static_cast<Office::TFormAdvancedSearch &>(dialog).EditReturnNo->setText("NOBODY");
        return int(QDialog::Accepted);
    });
    form->ButtonSearchClick();
    EXPECT_TRUE(script.sawText("Unable to find any Records!"));
}

TEST_P(SendbackWindow, PrintAsksForAReturnAndPreviewsTheNote)
{
    start();
    form->ButtonPrintClick();
    EXPECT_TRUE(script.sawText("Please add a Returns To Supplier first!"));
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 3, {{"0000000100", 2}});
    const QString number = saveNew(store, ret);
    // The return was stored without the window's knowledge, so the window has to be shown again to
    // load it.
    form->FormShow();
    ASSERT_EQ(form->EditNo->text(), number);
    script.handleNextDialog([](QDialog &dialog) {
        auto &options = static_cast<Sendback::TFormOptions &>(dialog);
        EXPECT_EQ(options.Choice(), 1);
        return int(QDialog::Accepted);
    });
    // Filled in by the preview's handler; it would stay 0 if the preview never opened.
    int pages = 0;
    script.handleNextDialog([&pages](QDialog &dialog) {
        const ReportDocument &document = static_cast<ReportPreview &>(dialog).document();
        expectCleanPages(document);
        pages = document.pageCount();
        return int(QDialog::Accepted);
    });
    form->ButtonPrintClick();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(script.unscriptedDialogs(), 0);
}

TEST_P(SendbackWindow, TheMouseOverTheReferenceAsksForIt)
{
    start();
    // The event is sent straight to the edit, so the hover text can be tested without a real
    // pointer.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(form->EditRef, &enter);
    EXPECT_EQ(form->PanelMessage->text(), "Enter Name here");
}

TEST_P(SendbackWindow, AUserWithoutTheRightEndsTheProgram)
{
    // FirstShow() checks the right, so the row has to go before start().
    execute("DELETE FROM SECURITY");
    start();
    EXPECT_TRUE(script.sawText("Sorry, you do not have the required security level for function: Returns To Supplier"));
}

INSTANTIATE_DATABASE_TEST(SendbackWindow);

} // namespace
