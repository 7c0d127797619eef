#include "office/products/itembook/form1.h"
#include "testsupport/longtexts.h"
#include "office/products/itembook/itembookfixture.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/framework/testing/privateappdata.h"
#include "office/products/itembook/formpricecalc.h"
#include "office/products/itembook/formsuppliers.h"
#include "office/products/itembook/optionsform.h"
#include "office/products/itembook/quickreport1.h"
#include "office/products/productlist.h"
#include "office/products/productstore.h"
#include "office/framework/pickdialogs/formsearchresults.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pdftext.h"
#include "platform/report/testing/pagecheck.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using Itembook = ItembookTesting::ItembookFixture;

TEST_P(Itembook, OneArgumentRestrictsTheSupplierListAndAddSelectsIt)
{
    start({QStringLiteral("2")});
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
    ASSERT_EQ(form->ComboBoxSuppliers->count(), 1);
    form->ButtonAddClick();
    EXPECT_EQ(form->Mode(), QStringLiteral("Add"));
    EXPECT_EQ(form->ComboBoxSuppliers->currentText(), QStringLiteral("OSTRAND DENIM=2"));
    // Default brand and VAT rate, with the rate shown as it is.
    EXPECT_EQ(form->ComboBoxBrands->currentText(), QStringLiteral("VELLOW=5"));
    EXPECT_EQ(form->ComboBoxTaxbands->currentText(), QStringLiteral("STANDARD=7"));
    EXPECT_EQ(form->PanelVATRate->text(), QStringLiteral("17.5"));
}

TEST_P(Itembook, UnknownOrNonNumericSupplierGivesAnEmptyListAndNoSave)
{
    for (const QString &argument : {QStringLiteral("99"), QStringLiteral("x1")}) {
        start({argument});
        EXPECT_EQ(form->ComboBoxSuppliers->count(), 0) << argument.toStdString();
        form->ButtonAddClick();
        script.clear();
        form->ButtonApplyClick();
        EXPECT_TRUE(script.sawText(QStringLiteral("Please select a supplier."))) << argument.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 3);
}

TEST_P(Itembook, TwoArgumentsOpenInAddModeAndCancelReturnsThere)
{
    start({QStringLiteral("1"), QStringLiteral("ADD")});
    EXPECT_EQ(form->Mode(), QStringLiteral("Add"));
    form->ButtonCancelClick();
    EXPECT_EQ(form->Mode(), QStringLiteral("Add"));
    fillNewProduct();
    form->ComboBoxSuppliers->setCurrentIndex(0);
    form->ButtonApplyClick();
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
    EXPECT_EQ(form->CurrentPLU, QStringLiteral("0000000400"));
}

TEST_P(Itembook, ShowsAProductWithItsTotalsAndCurrentRate)
{
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY) VALUES ('0000000100', 1, 7, 2)"));
    execute(QStringLiteral("INSERT INTO ORDERS (NO, PLU, QTY, DELIVERY, DATE) VALUES ('1', '0000000100', 10, 4, '2026-02-03')"));
    start();
    show(QStringLiteral("0000000100"));
    EXPECT_EQ(form->EditSKU->text(), QStringLiteral("VK-1"));
    EXPECT_EQ(form->ComboBoxECommerce->currentText(), QStringLiteral("YES"));
    EXPECT_EQ(form->EditCostPrice->text(), QStringLiteral("18.00"));
    // The rate of the VAT row now (17.5), not the stored 20, and the margin of the shown prices.
    EXPECT_EQ(form->PanelVATRate->text(), QStringLiteral("17.5"));
    EXPECT_EQ(form->PanelRetailPriceNoVAT->text(), QStringLiteral("41.702"));
    EXPECT_EQ(form->PanelVATPrice->text(), QStringLiteral("7.298"));
    EXPECT_EQ(form->PanelMarkup->text(), QStringLiteral("56.84"));
    EXPECT_EQ(form->PanelStockQty->text(), QStringLiteral("7"));
    EXPECT_EQ(form->PanelMaxStockQty->text(), QStringLiteral("0"));
    EXPECT_EQ(form->PanelOutstandingQty->text(), QStringLiteral("6"));
    EXPECT_EQ(form->PanelOrderedDate->text(), QStringLiteral("03/02/2026"));

    show(QStringLiteral("0000012300"));
    EXPECT_EQ(form->PanelStockQty->text(), QStringLiteral("0"));
    EXPECT_EQ(form->PanelOrderedQty->text(), QStringLiteral("0"));
    EXPECT_EQ(form->ComboBoxSuppliers->currentIndex(), 1);
    EXPECT_EQ(form->ComboBoxCategories->currentIndex(), -1);
}

TEST_P(Itembook, SaveChecksComeInOrder)
{
    start();
    using Step = std::function<void(TForm1 &)>;
    const QList<QPair<QString, Step>> checks = {
        {QStringLiteral("Please select a supplier."), [](TForm1 &f) { f.ComboBoxSuppliers->setCurrentIndex(-1); }},
        {QStringLiteral("Please enter a Product Ref or SKU."), [](TForm1 &f) { f.EditSKU->setText(QStringLiteral("   ")); }},
        {QStringLiteral("Please enter a description."), [](TForm1 &f) { f.EditDescription->clear(); }},
        {QStringLiteral("Please select a category!"), [](TForm1 &f) { f.ComboBoxCategories->setCurrentIndex(-1); }},
        {QStringLiteral("Please select a department."), [](TForm1 &f) { f.ComboBoxDepartments->setCurrentIndex(-1); }},
        {QStringLiteral("Please select a brand label."), [](TForm1 &f) { f.ComboBoxBrands->setCurrentIndex(-1); }},
        {QStringLiteral("Please select a VAT rate."), [](TForm1 &f) { f.ComboBoxTaxbands->setCurrentIndex(-1); }},
        {QStringLiteral("Please enter a cost price."), [](TForm1 &f) { f.EditCostPrice->clear(); }},
        {QStringLiteral("The cost price \"1.2.3x\" of the new product is refused: it is not a number."), [](TForm1 &f) {
             const QSignalBlocker unfiltered(f.EditCostPrice);  // text that never passed the filter
             f.EditCostPrice->setText(QStringLiteral("1.2.3x"));
         }},
        {QStringLiteral("Please enter a retail price."), [](TForm1 &f) { f.EditRetailPrice->clear(); }},
    };
    // Each check is met in turn; the first one not met stops the save.
    for (int failing = 0; failing < checks.size(); ++failing) {
        form->ButtonAddClick();
        fillNewProduct();
        // Every later check fails too; the failing one is applied last so it wins its field.
        for (int later = failing + 1; later < checks.size(); ++later)
            checks.at(later).second(*form);
        checks.at(failing).second(*form);
        script.clear();
        form->ButtonApplyClick();
        EXPECT_EQ(script.texts().value(0), checks.at(failing).first) << failing;
        EXPECT_EQ(form->Mode(), QStringLiteral("Add"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 3);
}

TEST_P(Itembook, AddSavesEveryColumnAndShowsTheNewProduct)
{
    start();
    form->ButtonAddClick();
    fillNewProduct();
    form->ComboBoxECommerce->setCurrentIndex(1);
    form->ButtonApplyClick();
    ASSERT_EQ(form->CurrentPLU, QStringLiteral("0000000400"));
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
    const QString plu = form->CurrentPLU;
    EXPECT_EQ(column(plu, QStringLiteral("ROOT_PLU")), QStringLiteral("00000004"));
    EXPECT_EQ(column(plu, QStringLiteral("DESCRIPTION")), QStringLiteral("WOOL COAT"));
    EXPECT_EQ(column(plu, QStringLiteral("SUPPLIER_ID")), QStringLiteral("9"));
    EXPECT_EQ(column(plu, QStringLiteral("SUPPLIER_NAME")), QStringLiteral("KARWICK"));
    EXPECT_EQ(column(plu, QStringLiteral("DEPARTMENT_NAME")), QStringLiteral("KNITWEAR"));
    EXPECT_EQ(column(plu, QStringLiteral("VAT_ID")), QStringLiteral("7"));
    DbQuery row(session(), QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = '0000000400'"));
    row.exec();
    EXPECT_EQ(row.money(QStringLiteral("VAT_RATE")), Money::fromText(QStringLiteral("17.5")));
    EXPECT_EQ(row.money(QStringLiteral("CURRENT_COST_PRICE")), Money::fromText(QStringLiteral("40")));
    EXPECT_EQ(row.money(QStringLiteral("RETAIL_PRICE")), Money::fromText(QStringLiteral("117.5")));
    EXPECT_EQ(row.money(QStringLiteral("MARKUP")), Money::fromText(QStringLiteral("60")));  // net 100, cost 40
    EXPECT_EQ(row.date(QStringLiteral("DATE_CREATED")), QDate::currentDate());
    EXPECT_EQ(row.date(QStringLiteral("DATE_LASTDEL")), QDate::currentDate());
    EXPECT_TRUE(row.boolean(QStringLiteral("ECOM_FLAG")));
    EXPECT_TRUE(row.isNull(QStringLiteral("IMAGE_FILENAME")));
    // The post is in the daily log.
    QFile log(dm->LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[x]after post: PRODUCTS[=]"));
}

TEST_P(Itembook, FailedAddKeepsAddModeAndTheEntry)
{
    // The highest PLU carries ID 3, and PLU 4 is taken already: the number stays taken.
    execute(QStringLiteral("INSERT INTO PRODUCTS (ID, PLU) VALUES (50, '0000000400')"));
    start();
    form->ButtonAddClick();
    fillNewProduct(QStringLiteral("KEEP-ME"));
    form->ButtonApplyClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("0000000400 was taken")));
    EXPECT_EQ(form->Mode(), QStringLiteral("Add"));
    EXPECT_EQ(form->EditSKU->text(), QStringLiteral("KEEP-ME"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 4);
}

TEST_P(Itembook, EditOfAProductDeletedMeanwhileWritesNothingAndSaysSo)
{
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonEditClick();
    EXPECT_EQ(form->Mode(), QStringLiteral("Edit"));
    form->EditDescription->setText(QStringLiteral("CHANGED"));
    execute(QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = '0000000100'"));
    form->ButtonApplyClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("Product 0000000100 no longer exists")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS WHERE DESCRIPTION = 'CHANGED'")), 0);
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
}

TEST_P(Itembook, ASaveWritesTheProductLoadedWhateverThePluFieldHolds)
{
    const QString before = column(QStringLiteral("0000012300"), QStringLiteral("SKU"));
    start();
    show(QStringLiteral("0000000100"));
    // Typed without Enter: Edit first shows the product typed, and the save writes that one.
    form->EditPLU->setText(QStringLiteral("0000012300"));
    form->ButtonEditClick();
    ASSERT_EQ(form->Mode(), QStringLiteral("Edit"));
    EXPECT_EQ(form->LoadedPLU(), QStringLiteral("0000012300"));
    EXPECT_EQ(form->EditDescription->text(), QStringLiteral("JEANS"));
    form->ComboBoxSuppliers->setCurrentIndex(0);
    form->EditSKU->setText(QStringLiteral("OD-1"));
    form->ComboBoxCategories->setCurrentIndex(0);
    form->ComboBoxCategoriesSelect();
    form->ComboBoxDepartments->setCurrentIndex(0);
    form->ComboBoxBrands->setCurrentIndex(0);
    form->ComboBoxTaxbands->setCurrentIndex(0);
    form->ComboBoxTaxbandsSelect();
    // The field changed behind the form's back while editing is not what is written either.
    form->EditPLU->setText(QStringLiteral("0000000100"));
    form->ButtonApplyClick();
    EXPECT_EQ(form->CurrentPLU, QStringLiteral("0000012300"));
    EXPECT_EQ(column(QStringLiteral("0000012300"), QStringLiteral("SKU")), QStringLiteral("OD-1"));
    EXPECT_EQ(column(QStringLiteral("0000012300"), QStringLiteral("DESCRIPTION")), QStringLiteral("JEANS"));
    EXPECT_NE(before, QStringLiteral("OD-1"));
    // The product shown first is untouched, its picture name included.
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("SKU")), QStringLiteral("VK-1"));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("DESCRIPTION")), QStringLiteral("MERINO JUMPER"));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("IMAGE_FILENAME")), QStringLiteral("0000000100.jpg"));
}

TEST_P(Itembook, CommandsRefuseATypedPluNoProductHas)
{
    start();
    show(QStringLiteral("0000000100"));
    using Command = void (TForm1::*)();
    const QList<QPair<QString, Command>> commands = {{QStringLiteral("Edit"), &TForm1::ButtonEditClick},
                                                     {QStringLiteral("Clone"), &TForm1::SpeedButtonCloneClick},
                                                     {QStringLiteral("Add Alternative Supplier"), &TForm1::ButtonAddNewColourClick}};
    for (const auto &command : commands) {
        form->EditPLU->setText(QStringLiteral("0000099900"));
        script.clear();
        (form.get()->*command.second)();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("There is no product with the PLU \"0000099900\". "
                                                             "Press Enter in the PLU field to search for it.")})
            << command.first.toStdString();
        EXPECT_TRUE(script.dialogsAsked().isEmpty()) << command.first.toStdString();
        EXPECT_EQ(form->Mode(), QStringLiteral("View")) << command.first.toStdString();
        EXPECT_EQ(form->LoadedPLU(), QStringLiteral("0000000100")) << command.first.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTSUPPLIERS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 3);

    // A typed PLU that names a product: the supplier is linked to that product.
    form->EditPLU->setText(QStringLiteral("0001230000"));
    script.handleNextDialog([](QDialog &dialog) {
        static_cast<::Itembook::TFormSuppliers &>(dialog).CheckListBox1->item(0)->setCheckState(Qt::Checked);
        return int(QDialog::Accepted);
    });
    form->ButtonAddNewColourClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTSUPPLIERS WHERE PLU = '0001230000'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTSUPPLIERS")), 1);
}

TEST_P(Itembook, NegativeOrOutOfRangePricesAndAbsurdRatesAreRefusedNamingTheProduct)
{
    settings("[ModPF]\r\nPFPriceCalc=0\r\n");
    start();
    show(QStringLiteral("0000000100"));
    const QString cost = column(QStringLiteral("0000000100"), QStringLiteral("CURRENT_COST_PRICE"));
    const QString retail = column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE"));
    struct Case
    {
        QLineEdit *edit;
        QString text;
        QString says;
    };
    const QList<Case> cases = {
        {form->EditRetailPrice, QStringLiteral("9999999999"),
         QStringLiteral("The retail price \"9999999999\" of PLU 0000000100 is refused: the largest price is 9999999.99.")},
        {form->EditCostPrice, QStringLiteral("-5"),
         QStringLiteral("The cost price \"-5\" of PLU 0000000100 is refused: a price cannot be negative.")},
        {form->EditRetailPrice, QStringLiteral("-0.001"),
         QStringLiteral("The retail price \"-0.001\" of PLU 0000000100 is refused: a price cannot be negative.")},
        {form->EditRetailPrice, QStringLiteral("-5"),
         QStringLiteral("The retail price \"-5\" of PLU 0000000100 is refused: a price cannot be negative.")},
        {form->EditCostPrice, QStringLiteral("1,50"),
         QStringLiteral("The cost price \"1,50\" of PLU 0000000100 is refused: it is not a number.")},
        {form->EditRetailPrice, QStringLiteral("1.2345"),
         QStringLiteral("The retail price \"1.2345\" of PLU 0000000100 is refused: a price has at most two decimals.")},
        {form->EditCostPrice, QStringLiteral("12345678901"),
         QStringLiteral("The cost price \"12345678901\" of PLU 0000000100 is refused: the largest price is 9999999.99.")},
    };
    for (const bool leftTheField : {true, false}) {
        for (const Case &test : cases) {
            form->ButtonEditClick();
            test.edit->clear();
            QTest::keyClicks(test.edit, test.text);  // typed into the real field: every character arrives
            if (leftTheField)
                form->EditCostPriceExit();
            EXPECT_EQ(test.edit->text(), test.text);  // refused, never cut or filtered
            script.clear();
            form->ButtonApplyClick();  // from the toolbar, which takes no focus
            EXPECT_EQ(script.texts(), QStringList{test.says});
            EXPECT_EQ(form->Mode(), QStringLiteral("Edit"));
            EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("CURRENT_COST_PRICE")), cost);
            EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE")), retail);
            form->ButtonCancelClick();
        }
    }
    // An absurd rate left in the VAT list is not copied into the product.
    execute(QStringLiteral("UPDATE PARAMETERS SET RATE = 12345678901234567890.5 WHERE ID = 7"));
    form->ButtonEditClick();
    form->ComboBoxTaxbandsSelect();
    script.clear();
    form->ButtonApplyClick();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The VAT rate of STANDARD \"")))
        << script.texts().first().toStdString();
    EXPECT_TRUE(script.texts().first().contains(QStringLiteral("is outside the range 0 to 100.")));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("CURRENT_COST_PRICE")), cost);
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE")), retail);
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("VAT_RATE")).toDouble(), 20);
}

TEST_P(Itembook, EditSavesTheChangeAndANameWithoutSupplierCannotBeEdited)
{
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonEditClick();
    form->EditRetailPrice->setText(QStringLiteral("1234567.89"));
    form->EditCostPriceExit();
    form->ButtonApplyClick();
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE")).toDouble(), 1234567.89);
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("1234567.89"));

    start({QStringLiteral("2")});
    show(QStringLiteral("0000000100"));  // its supplier is not in the restricted list
    script.clear();
    form->ButtonEditClick();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Please select a product.")});
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
}

// A stored price is shown as stored, not as its rounding, and a save that changes only the
// description writes only the description: the prices, the stored rate and margin stay.
TEST_P(Itembook, ADescriptionSaveRewritesNoPriceNobodyTouched)
{
    execute(QStringLiteral("UPDATE PRODUCTS SET RETAIL_PRICE = 1.2345, CURRENT_COST_PRICE = 0.555, MARKUP = 12.34 WHERE ID = 1"));
    start();
    show(QStringLiteral("0000000100"));
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("1.2345"));
    EXPECT_EQ(form->EditCostPrice->text(), QStringLiteral("0.555"));
    form->ButtonEditClick();
    form->EditDescription->setText(QStringLiteral("MERINO JUMPER II"));
    form->EditCostPriceExit();
    script.clear();
    form->ButtonApplyClick();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("DESCRIPTION")), QStringLiteral("MERINO JUMPER II"));
    DbQuery row(session(), QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = '0000000100'"));
    row.exec();
    EXPECT_EQ(row.money(QStringLiteral("RETAIL_PRICE")), Money::fromText(QStringLiteral("1.2345")));
    EXPECT_EQ(row.money(QStringLiteral("CURRENT_COST_PRICE")), Money::fromText(QStringLiteral("0.555")));
    EXPECT_EQ(row.money(QStringLiteral("MARKUP")), Money::fromText(QStringLiteral("12.34")));
    EXPECT_EQ(row.money(QStringLiteral("VAT_RATE")), Money::fromText(QStringLiteral("20")));

    // A price the user types over is read as every price is, and refused as Costdial refuses it.
    form->ButtonEditClick();
    form->EditRetailPrice->setText(QStringLiteral("1.2346"));
    script.clear();
    form->ButtonApplyClick();
    EXPECT_EQ(script.texts().size(), 1);
    row.exec();
    EXPECT_EQ(row.money(QStringLiteral("RETAIL_PRICE")), Money::fromText(QStringLiteral("1.2345")));
}

// Two Itembook windows on one product: B, opened before A saved a new price, saves a new
// description. A's price stays; a price of B's own over A's is asked about first.
TEST_P(Itembook, AnotherWindowsSaveMeanwhileIsKeptOrAskedAbout)
{
    start();
    show(QStringLiteral("0000000100"));
    form->ButtonEditClick();
    // Window A (another session) saves a retail price of 55.00 meanwhile.
    {
        std::unique_ptr<DbSession> other = openSession();
        ProductStore store(*other);
        LoadedRow loaded;
        ProductRecord product = *store.load(QStringLiteral("0000000100"), &loaded);
        product.retailPrice = Money::fromText(QStringLiteral("55"));
        ASSERT_TRUE(store.update(product, loaded).saved());
    }
    form->EditDescription->setText(QStringLiteral("MERINO JUMPER II"));
    script.clear();
    form->ButtonApplyClick();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("DESCRIPTION")), QStringLiteral("MERINO JUMPER II"));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE")).toDouble(), 55.0);
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("55.00"));

    // B types a price over one A saves meanwhile: told, and No reloads what A saved.
    form->ButtonEditClick();
    execute(QStringLiteral("UPDATE PRODUCTS SET RETAIL_PRICE = 60 WHERE PLU = '0000000100'"));
    form->EditRetailPrice->setText(QStringLiteral("50.00"));
    script.clear();
    script.answerNext(false);
    form->ButtonApplyClick();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().contains(QStringLiteral("Retail price: 55.00 when you opened it, now 60.00 (yours: 50.00)")))
        << script.texts().first().toStdString();
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE")).toDouble(), 60.0);
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("60.00"));

    // Yes keeps B's price knowingly.
    form->ButtonEditClick();
    execute(QStringLiteral("UPDATE PRODUCTS SET RETAIL_PRICE = 65 WHERE PLU = '0000000100'"));
    form->EditRetailPrice->setText(QStringLiteral("50.00"));
    script.clear();
    script.answerNext(true);
    form->ButtonApplyClick();
    EXPECT_EQ(script.texts().size(), 1);
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE")).toDouble(), 50.0);
}

// The lists show "A=B" as stored; the product is shown and saved by its IDs, so its boxes are
// filled, Edit works, and the names it keeps are the stored ones.
TEST_P(Itembook, NamesWithAnEqualsSignAreShownAndSavedAsStored)
{
    execute(QStringLiteral("UPDATE PARAMETERS SET NAME = 'A=B' WHERE ID = 1"));
    execute(QStringLiteral("UPDATE PARAMETERS SET NAME = 'S=T' WHERE ID = 7"));
    execute(QStringLiteral("UPDATE PRODUCTS SET SUPPLIER_NAME = 'A=B', VAT_NAME = 'S=T' WHERE ID = 1"));
    start();
    show(QStringLiteral("0000000100"));
    EXPECT_EQ(ComboSelectedValue(form->ComboBoxSuppliers), QStringLiteral("1"));
    EXPECT_EQ(ComboSelectedValue(form->ComboBoxTaxbands), QStringLiteral("7"));
    EXPECT_EQ(form->PanelVATRate->text(), QStringLiteral("17.5"));
    script.clear();
    form->ButtonEditClick();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'\n').toStdString();
    EXPECT_EQ(form->Mode(), QStringLiteral("Edit"));
    form->EditRetailPrice->setText(QStringLiteral("55.00"));
    form->ButtonApplyClick();
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("RETAIL_PRICE")).toDouble(), 55);
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("SUPPLIER_NAME")), QStringLiteral("A=B"));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("VAT_NAME")), QStringLiteral("S=T"));
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("SUPPLIER_ID")).toInt(), 1);
}

TEST_P(Itembook, CloneAddsANewProductWithThePictureUnderItsOwnPlu)
{
    settings("LOUseImages=1\r\n");
    QDir().mkpath(dm ? QString() : QDir::tempPath());
    start();
    const QString images = form->ImagesPath;
    ASSERT_TRUE(QDir().mkpath(images));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(images + QStringLiteral("0000000100.jpg")));
    show(QStringLiteral("0000000100"));
    EXPECT_TRUE(form->ImageSmall->isVisibleTo(form.get()));
    form->SpeedButtonCloneClick();
    EXPECT_EQ(form->Mode(), QStringLiteral("Add"));
    EXPECT_TRUE(form->EditPLU->text().isEmpty() && form->EditSKU->text().isEmpty());
    form->EditSKU->setText(QStringLiteral("VK-2"));
    form->EditDescription->setText(QStringLiteral("MERINO JUMPER RED"));
    form->ButtonApplyClick();
    ASSERT_EQ(form->CurrentPLU, QStringLiteral("0000000400"));
    EXPECT_EQ(column(QStringLiteral("0000000400"), QStringLiteral("IMAGE_FILENAME")), QStringLiteral("0000000400.jpg"));
    EXPECT_EQ(column(QStringLiteral("0000000400"), QStringLiteral("SUPPLIER_NAME")), QStringLiteral("VELLOW KNITWEAR"));
    EXPECT_TRUE(QFile::exists(images + QStringLiteral("0000000400.jpg")));
    QFile::remove(images + QStringLiteral("0000000100.jpg"));
    QFile::remove(images + QStringLiteral("0000000400.jpg"));
}

TEST_P(Itembook, PicturesOffOrOutsideTheFolderShowNothingAndSaveNoName)
{
    start();
    show(QStringLiteral("0000000100"));
    EXPECT_FALSE(form->ImageSmall->isVisibleTo(form.get()));
    form->ButtonEditClick();
    form->ButtonApplyClick();
    // Without pictures nobody saw or changed the picture: its stored name stays.
    EXPECT_EQ(column(QStringLiteral("0000000100"), QStringLiteral("IMAGE_FILENAME")), QStringLiteral("0000000100.jpg"));

    settings("LOUseImages=1\r\n");
    execute(QStringLiteral("UPDATE PRODUCTS SET IMAGE_FILENAME = '../Logo.jpg' WHERE PLU = '0000000100'"));
    start();
    show(QStringLiteral("0000000100"));
    EXPECT_TRUE(form->Picture.isNull());
}

TEST_P(Itembook, AlternativeSuppliersAreLinkedOnceAndDeleted)
{
    execute(QStringLiteral("INSERT INTO PRODUCTSUPPLIERS (PLU, SUPPLIER_ID) VALUES ('0000000100', 9)"));
    start({QStringLiteral("1")});
    show(QStringLiteral("0000000100"));
    ASSERT_EQ(form->ListBoxSuppliers->count(), 1);
    script.handleNextDialog([](QDialog &dialog) {
        auto &suppliers = static_cast<::Itembook::TFormSuppliers &>(dialog);
        EXPECT_EQ(suppliers.CheckListBox1->count(), 3);  // every supplier, whatever the command line says
        suppliers.SelectAll();
        return int(QDialog::Accepted);
    });
    form->ButtonAddNewColourClick();
    EXPECT_FALSE(script.sawText(QStringLiteral("could not be linked")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTSUPPLIERS")), 3);
    ASSERT_EQ(form->ListBoxSuppliers->count(), 3);

    form->ListBoxSuppliers->setCurrentRow(-1);
    form->DeleteSupplier1Click();
    EXPECT_TRUE(script.sawText(QStringLiteral("Please select a supplier first!")));
    form->ListBoxSuppliers->setCurrentRow(0);  // KARWICK
    form->DeleteSupplier1Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTSUPPLIERS WHERE SUPPLIER_ID = 9")), 0);
    EXPECT_EQ(form->ListBoxSuppliers->count(), 2);
}

TEST_P(Itembook, NavigationStepsInPluOrder)
{
    start();
    form->ButtonNavFirstClick();
    EXPECT_EQ(form->EditPLU->text(), QStringLiteral("0000000100"));
    form->ButtonNavPreviousClick();
    EXPECT_EQ(form->EditPLU->text(), QStringLiteral("0000000100"));
    form->ButtonNavNextClick();
    EXPECT_EQ(form->EditPLU->text(), QStringLiteral("0000012300"));
    form->ButtonNavLastClick();
    form->ButtonNavNextClick();
    EXPECT_EQ(form->EditPLU->text(), QStringLiteral("0001230000"));
    form->EditPLU->setText(QStringLiteral("0000000150"));
    form->ButtonNavPreviousClick();
    EXPECT_EQ(form->EditPLU->text(), QStringLiteral("0000012300"));
    // A step while editing drops the entry.
    form->ButtonEditClick();
    form->EditDescription->setText(QStringLiteral("DROPPED"));
    form->ButtonNavFirstClick();
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS WHERE DESCRIPTION = 'DROPPED'")), 0);
}

// Started directly with the user file of a cashier, or of staff with no security level, the
// product file refuses as Backwing would have, before it loads or saves anything.
TEST_P(Itembook, AUserWithoutTheProductsFileRightIsRefusedAtStart)
{
    execute(QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD, SECURITY_LEVEL) VALUES (2, 'CARL', '2222', 'CASHIER')"));
    execute(QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD) VALUES (3, 'NOLA', '3333')"));
    execute(QStringLiteral("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('CASHIER', 'Void')"));
    for (const QByteArray &user : {QByteArray("CARL\r\n2\r\n"), QByteArray("NOLA\r\n3\r\n")}) {
        appData.writeFile(QStringLiteral("user.txt"), user);
        script.clear();
        form.reset();
        start();
        EXPECT_EQ(script.texts(),
                  QStringList{QStringLiteral("Sorry, you do not have the required security level for function: Products File")})
            << user.constData();
        EXPECT_EQ(form->ComboBoxSuppliers->count(), 0) << user.constData();  // nothing loaded
    }
}

// A NUL pasted into the PLU field: PostgreSQL would refuse the query, so the search is refused
// with a message rather than an error only the log sees.
TEST_P(Itembook, ASearchTextHoldingANulIsRefusedWithAMessage)
{
    start();
    show(QStringLiteral("0000000100"));
    script.clear();
    form->EditPLU->setText(QStringLiteral("0000") + QChar(u'\0') + QStringLiteral("100"));
    form->EditPLUEnter();
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("The Product Code/PLU may not hold control characters: code 0 at character 5.")});
    EXPECT_TRUE(script.dialogsAsked().isEmpty());  // no results list
    EXPECT_EQ(form->CurrentPLU, QStringLiteral("0000000100"));
}

TEST_P(Itembook, PluLookupShowsAMatchOrTheResultsList)
{
    start();
    form->EditPLU->setText(QStringLiteral("0000012300"));
    form->EditPLUEnter();
    EXPECT_EQ(form->CurrentPLU, QStringLiteral("0000012300"));
    EXPECT_TRUE(script.dialogsAsked().isEmpty());

    QStringList listed;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &results = static_cast<Office::TFormSearchResults &>(dialog);
        for (int row = 1; row < results.RowCount(); ++row)
            listed.append(results.Cell(Office::TFormSearchResults::ColPLU, row));
        EXPECT_EQ(results.PanelFound->text(), QStringLiteral("2"));
        results.SetRow(2);
        return int(QDialog::Accepted);
    });
    form->EditPLU->setText(QStringLiteral("123"));
    form->EditPLUEnter();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("0001230000"), QStringLiteral("0000012300")}));  // by supplier name
    EXPECT_EQ(form->CurrentPLU, QStringLiteral("0000012300"));

    // Cancelled: the form stays as it was.
    script.handleNextDialog([](QDialog &) { return int(QDialog::Rejected); });
    form->EditPLU->setText(QStringLiteral("123"));
    form->EditPLUEnter();
    EXPECT_EQ(form->CurrentPLU, QStringLiteral("0000012300"));

    // No match: the message and the empty form.
    form->EditPLU->setText(QStringLiteral("777"));
    form->EditPLUEnter();
    EXPECT_TRUE(script.sawText(QStringLiteral("Unable to find any matching products!")));
    EXPECT_TRUE(form->CurrentPLU.isEmpty());
    EXPECT_TRUE(form->EditPLU->text().isEmpty());
}

TEST_P(Itembook, AdvancedSearchWithNoCriteriaListsEveryProduct)
{
    start();
    show(QStringLiteral("0000000100"));
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    int listed = 0;
    script.handleNextDialog([&](QDialog &dialog) {
        listed = static_cast<Office::TFormSearchResults &>(dialog).RowCount() - 1;
        return int(QDialog::Rejected);
    });
    form->ButtonAdvancedSearchClick();
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(form->CurrentPLU, QStringLiteral("0000000100"));

    script.handleNextDialog([](QDialog &) { return int(QDialog::Rejected); });
    form->ButtonAdvancedSearchClick();  // the criteria cancelled: nothing else happens
    EXPECT_EQ(script.dialogsAsked().size(), 3);
}

TEST_P(Itembook, PricesKeepWhatIsTypedAndFormatAsTheyAreLeft)
{
    settings("[ModPF]\r\nPFPriceCalc=0\r\n");
    start();
    form->ButtonAddClick();
    form->EditCostPrice->setText(QString());
    QTest::keyClicks(form->EditCostPrice, QStringLiteral("1.2.3"));
    EXPECT_EQ(form->EditCostPrice->text(), QStringLiteral("1.2.3"));  // kept for the save to refuse
    EXPECT_TRUE(script.texts().isEmpty());
    form->EditRetailPrice->setText(QString());
    QTest::keyClicks(form->EditRetailPrice, QStringLiteral("."));
    form->EditCostPriceExit();
    EXPECT_EQ(form->EditCostPrice->text(), QStringLiteral("1.2.3"));
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("0.00"));  // a lone point is 0.00
    form->EditCostPrice->clear();
    QTest::keyClicks(form->EditCostPrice, QStringLiteral("2.5"));
    form->EditCostPriceExit();
    EXPECT_EQ(form->EditCostPrice->text(), QStringLiteral("2.50"));
    EXPECT_EQ(form->PanelMarkup->text(), QStringLiteral("0.00"));
}

// The product shown cannot be read any more (another user deleted it): the emptied form says why.
TEST_P(Itembook, AProductThatCannotBeLoadedIsExplained)
{
    start();
    show(QStringLiteral("0000000100"));
    execute(QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = '0000000100'"));
    script.clear();
    form->FormShow();
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("The product 0000000100 was not found: another user may have deleted it.")});
    EXPECT_TRUE(form->EditDescription->text().isEmpty());
}

// An eleventh digit typed into the PLU field stays: the PLU looked up is the one typed, never the
// ten digits of another product.
TEST_P(Itembook, AnEleventhPluDigitIsNotCutOff)
{
    start();
    show(QStringLiteral("0000000100"));
    form->EditPLU->clear();
    QTest::keyClicks(form->EditPLU, QStringLiteral("00000001001"));
    EXPECT_EQ(form->EditPLU->text(), QStringLiteral("00000001001"));
    script.clear();
    form->ButtonEditClick();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("There is no product with the PLU \"00000001001\". "
                                                         "Press Enter in the PLU field to search for it.")});
    EXPECT_EQ(form->Mode(), QStringLiteral("View"));
}

TEST_P(Itembook, CalculatorProposesTheRetailPrice)
{
    start();
    form->ButtonAddClick();
    form->EditCostPrice->setText(QStringLiteral("4.00"));
    form->EditRetailPrice->setText(QStringLiteral("10.00"));
    script.handleNextDialog([](QDialog &dialog) {
        auto &calc = static_cast<TFormPriceCalc &>(dialog);
        EXPECT_EQ(calc.EditMarkup->text(), QStringLiteral("2.50"));
        EXPECT_EQ(calc.EditVatRate->text(), QStringLiteral("17.5"));
        calc.EditMarkup->setText(QStringLiteral("3"));
        calc.EditMarkupExit();
        return int(QDialog::Accepted);
    });
    form->EditRetailPriceEnter();
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("12.00"));
    EXPECT_EQ(form->PanelRetailPriceNoVAT->text(), QStringLiteral("10.213"));
    // In View mode entering the retail price opens nothing.
    form->ButtonCancelClick();
    form->EditRetailPriceEnter();
    EXPECT_EQ(script.dialogsAsked().size(), 1);
}

TEST_P(Itembook, CalculatorTakesTheRetailPriceTypedAndChangesNothingUntouched)
{
    start();
    form->ButtonAddClick();
    form->EditCostPrice->setText(QStringLiteral("3.00"));
    form->EditRetailPrice->setText(QStringLiteral("10.00"));
    // OK with nothing changed: 10.00 stays (its multiplier 3.33 would give 9.99).
    script.handleNextDialog([](QDialog &dialog) {
        auto &calc = static_cast<TFormPriceCalc &>(dialog);
        EXPECT_EQ(calc.EditMarkup->text(), QStringLiteral("3.33"));
        calc.EditMarkupExit();  // the multiplier left untouched
        calc.ButtonOK->click();
        return dialog.result();
    });
    form->EditRetailPriceEnter();
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("10.00"));

    // What is typed lands in the field shown focused: the retail price, its text replaced.
    script.handleNextDialog([](QDialog &dialog) {
        auto &calc = static_cast<TFormPriceCalc &>(dialog);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), calc.EditRetailPrice);
        EXPECT_EQ(calc.EditRetailPrice->palette().color(QPalette::Base), QColor(Qt::yellow));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("52.00"));
        calc.ButtonOK->click();
        return dialog.result();
    });
    form->EditRetailPriceEnter();
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("52.00"));
}

TEST_P(Itembook, CalculatorRefusesFiguresItCannotShowWhole)
{
    start();
    form->ButtonAddClick();
    form->EditCostPrice->setText(QStringLiteral("0.01"));
    form->EditRetailPrice->setText(QStringLiteral("9999999.99"));
    script.handleNextDialog([this](QDialog &dialog) {
        auto &calc = static_cast<TFormPriceCalc &>(dialog);
        // The caption says what the figure multiplies.
        auto *fields = calc.findChild<QFormLayout *>();
        auto *caption = qobject_cast<QLabel *>(fields->labelForField(calc.EditMarkup));
        EXPECT_EQ(caption ? caption->text() : QString(), QStringLiteral("Markup (× Cost Price):"));
        // The largest multiplier is shown whole.
        EXPECT_EQ(calc.EditMarkup->text(), QStringLiteral("999999999.00"));
        // A multiplier that would pass the largest price is refused; nothing moves.
        calc.EditMarkup->setText(QStringLiteral("9999999999"));
        calc.EditMarkupExit();
        EXPECT_TRUE(script.sawText(QStringLiteral("gives a retail price above the largest, 9999999.99.")));
        EXPECT_EQ(calc.EditRetailPrice->text(), QStringLiteral("9999999.99"));
        EXPECT_EQ(calc.EditMarkup->text(), QStringLiteral("999999999.00"));
        // A retail price typed beyond the largest cannot be taken.
        calc.EditRetailPrice->setText(QStringLiteral("9999999999"));
        script.clear();
        calc.ButtonOK->click();
        EXPECT_TRUE(script.sawText(QStringLiteral("The retail price \"9999999999\" cannot be taken: the largest price is 9999999.99.")));
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        return int(QDialog::Rejected);
    });
    form->EditRetailPriceEnter();
    EXPECT_EQ(form->EditRetailPrice->text(), QStringLiteral("9999999.99"));
}

// The pages of the next preview, read as the preview shows them.
struct PreviewSeen
{
    QList<ReportPage> pages;
    QString caption;
};

void answerPrintOptions(ScriptedMessages &script, bool allProducts, PreviewSeen *seen)
{
    script.handleNextDialog([allProducts](QDialog &dialog) {
        auto &options = dynamic_cast<TFormOptions &>(dialog);
        EXPECT_EQ(options.windowTitle(), QStringLiteral("Print Options:"));
        EXPECT_TRUE(options.RadioAllProducts->isChecked());
        (allProducts ? options.RadioAllProducts : options.RadioThisProduct)->setChecked(true);
        return int(QDialog::Accepted);
    });
    script.handleNextDialog([seen](QDialog &dialog) {
        auto &preview = dynamic_cast<ReportPreview &>(dialog);
        expectCleanPages(preview.document());
        seen->pages = preview.document().pages();
        seen->caption = preview.windowTitle();
        return int(QDialog::Accepted);
    });
}

// The detail lines of the pages: per line, the texts of its 13 cells.
QList<QStringList> detailLines(const QList<ReportPage> &pages)
{
    QList<QStringList> lines;
    for (const ReportPage &page : pages) {
        for (const ReportItem &item : page.items) {
            if (item.band != BandKind::Detail)
                continue;
            if (lines.isEmpty() || lines.last().size() == ProductList::ColumnCount)
                lines.append(QStringList());
            lines.last() << item.text;
        }
    }
    return lines;
}

TEST_P(Itembook, PrintOptionsCancelledPrintNothing)
{
    start();
    script.handleNextDialog([](QDialog &) { return int(QDialog::Rejected); });
    form->ButtonPrintClick();
    EXPECT_EQ(script.dialogsAsked(), QStringList{"TFormOptions"});
    EXPECT_TRUE(form->PrintLines.isEmpty());
    EXPECT_TRUE(form->ButtonPrint->isVisibleTo(form.get()));
    form->ButtonAddClick();
    EXPECT_FALSE(form->ButtonPrint->isVisibleTo(form.get()));
}

TEST_P(Itembook, ProductListOfAllProductsBySupplierThenDescription)
{
    start();
    show(QStringLiteral("0000000100"));
    PreviewSeen seen;
    answerPrintOptions(script, true, &seen);
    form->ButtonPrintClick();
    EXPECT_EQ(seen.caption, QStringLiteral("Products File"));
    ASSERT_EQ(seen.pages.size(), 1);
    const QStringList texts = seen.pages.first().texts();
    EXPECT_EQ(texts.mid(0, 14), (QStringList{"Products File", "PLU:", "SUPPLIER:", "SKU:", "SERIAL NO:", "DESCRIPTION:",
                                            "EXTERNAL CODE:", "CATEGORY:", "DEPARTMENT:", "BRAND:", "VAT:", "COST:",
                                            "MARKUP:", "RETAIL:"}));
    EXPECT_EQ(texts.last(), QStringLiteral("Page 1"));
    const QList<QStringList> lines = detailLines(seen.pages);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).at(0), QStringLiteral("0001230000"));  // ARNE
    EXPECT_EQ(lines.at(1).at(0), QStringLiteral("0000012300"));  // OSTRAND DENIM
    EXPECT_EQ(lines.at(2), (QStringList{"0000000100", "VELLOW KNITWEAR", "VK-1", "", "MERINO JUMPER", "", "WOMENSWEAR",
                                        "KNITWEAR", "VELLOW", "20", "18.00", "50", "49.00"}));

    // The printed file holds the same lines.
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/itembook-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    TQuickReport1 report;
    report.Grid = &form->PrintLines;
    report.QRLabelTitle->setText(QStringLiteral("Products File"));
    ASSERT_TRUE(report.WritePdf(pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Products File PLU: SUPPLIER: SKU: SERIAL NO: DESCRIPTION: EXTERNAL CODE: "
                                               "CATEGORY: DEPARTMENT: BRAND: VAT: COST: MARKUP: RETAIL:")))
        << text.toStdString();
    // (A word longer than its column breaks inside it: WOMENSWEAR in the 15.9 mm category column.)
    for (const QString &cells : {QStringLiteral("0001230000 ARNE SCARF 0 0.00 0 0.00"),
                                 QStringLiteral("0000000100 VELLOW VK-1 MERINO JUMPER WOMENSWEA KNITWEAR VELLOW 20 18.00 50 49.00")})
        EXPECT_TRUE(text.contains(cells)) << cells.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
}

TEST_P(Itembook, ProductListOfOneProductOrOfNone)
{
    start();
    show(QStringLiteral("0000012300"));
    PreviewSeen seen;
    answerPrintOptions(script, false, &seen);
    form->ButtonPrintClick();
    EXPECT_EQ(seen.caption, QStringLiteral("Product File: 0000012300"));
    ASSERT_FALSE(seen.pages.isEmpty());
    EXPECT_EQ(seen.pages.first().texts().first(), QStringLiteral("Product File: 0000012300"));
    const QList<QStringList> lines = detailLines(seen.pages);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().mid(0, 2), (QStringList{"0000012300", "OSTRAND DENIM"}));

    // A PLU field emptied or naming no product prints the page without lines.
    for (const QString &plu : {QString(), QStringLiteral("0000099900")}) {
        form->EditPLU->setText(plu);
        answerPrintOptions(script, false, &seen);
        form->ButtonPrintClick();
        ASSERT_EQ(seen.pages.size(), 1) << plu.toStdString();
        EXPECT_TRUE(detailLines(seen.pages).isEmpty()) << plu.toStdString();
        EXPECT_EQ(seen.pages.first().texts().first(), QStringLiteral("Product File: ") + plu);
    }
}

TEST_P(Itembook, EveryPageOfTheProductListIsFramedWithHeaderAndFooter)
{
    QList<QStringList> rows;
    for (int row = 0; row < 150; ++row)
        rows << QStringList{QStringLiteral("%1").arg(row, 10, 10, QLatin1Char('0')), QStringLiteral("VELLOW KNITWEAR"),
                            QStringLiteral("SKU"), QString(), QStringLiteral("A DESCRIPTION LONG ENOUGH TO WRAP IN ITS COLUMN"),
                            QString(), QString(), QString(), QString(), QStringLiteral("17.5"), QStringLiteral("1.00"),
                            QStringLiteral("50"), QStringLiteral("2.35")};
    TQuickReport1 report;
    report.Grid = &rows;
    const ReportDocument first = report.FramedLayout();
    ASSERT_GE(first.pageCount(), 3);
    EXPECT_EQ(first.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(report.pageSetup().marginsMm, QMarginsF(12.7, 12.7, 12.7, 12.7));
    for (int index = 0; index < first.pageCount(); ++index) {
        const ReportPage &page = first.page(index);
        EXPECT_TRUE(page.texts().contains(QStringLiteral("PLU:"))) << index;
        EXPECT_EQ(page.texts().last(), QStringLiteral("Page %1").arg(index + 1));
        int frameLines = 0;
        for (const ReportItem &item : page.items) {
            if (item.kind == ReportItem::Kind::Line && item.band == BandKind::PageHeader
                && (item.rect.width() == 0 || item.rect.height() == 0) && item.rect.top() <= 12.71)
                ++frameLines;
            // Nothing is drawn outside the frame.
            EXPECT_GE(item.rect.left(), 12.69);
            EXPECT_LE(item.rect.right(), 297 - 12.69);
            EXPECT_LE(item.rect.bottom(), 210 - 12.69);
        }
        EXPECT_GE(frameLines, 3) << index;
    }
    // Laid out again (printed from the preview), the lines start again with the first row.
    const QList<QStringList> again = detailLines(report.FramedLayout().pages());
    EXPECT_EQ(again, detailLines(first.pages()));
    ASSERT_EQ(again.size(), 150);
    EXPECT_EQ(again.first().first(), QStringLiteral("0000000000"));
}

// The longest texts the data holds and large figures: every column keeps its text, no figure cut.
TEST_P(Itembook, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    start();
    show(QStringLiteral("0000000100"));
    PreviewSeen seen;
    answerPrintOptions(script, true, &seen);  // checks the pages
    form->ButtonPrintClick();
    ASSERT_EQ(seen.pages.size(), 1);
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    TQuickReport1 report;
    report.Grid = &form->PrintLines;
    report.QRLabelTitle->setText(QStringLiteral("Products File"));
    EXPECT_TRUE(report.WritePdf(QStringLiteral(REPORT_TEST_OUTPUT "/itembook-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite")));
}

INSTANTIATE_DATABASE_TEST(Itembook);

} // namespace
