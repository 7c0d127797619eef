#include "office/products/costdial/form1.h"
#include "testsupport/longtexts.h"
#include "office/products/costdial/formchangevat.h"
#include "office/products/costdial/pricesaver.h"
#include "office/products/costdial/pricesearch.h"

#include "office/framework/dmdb.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pdftext.h"
#include "office/products/costdial/pricereport.h"
#include "platform/report/testing/pagecheck.h"

#include <QTableView>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace {

const QString Coat = QStringLiteral("0000000100");
const QString Hat = QStringLiteral("0000000200");
const QString Scarf = QStringLiteral("0000000300");
const QString Jeans = QStringLiteral("0000000400");

class Costdial : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        settings("");
        appData.writeFile(QStringLiteral("user.txt"), "ANNA\r\n1\r\n");
        execute(QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD, SECURITY_LEVEL) VALUES (1, 'ANNA', '1111', 'MANAGER')"));
        execute(QStringLiteral("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Products File')"));
        for (const char *row : {"(1, 'HIGH STREET')", "(2, 'ARCADE')", "(3, 'ZULU PARK')"})
            execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES ") + QString::fromLatin1(row));
        for (const char *row : {"(8, 'VAT', 'STANDARD', 17.5)", "(3, 'VAT', 'ZERO', 0)", "(5, 'VAT', 'REDUCED', 5)",
                                "(4, 'SUPPLIER', 'ARNE', NULL)"})
            execute(QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, RATE) VALUES ") + QString::fromLatin1(row));
        // Supplier, brand, description and PLU order, empty names first: HAT, SCARF, COAT, JEANS.
        for (const char *row : {"('0000000100', 'ARNE', 'BRANDA', 'COAT', 'SER-1', 10, 20, 33.33)",
                                "('0000000200', NULL, 'BRANDA', 'HAT', NULL, 1, 10.10, 40)",
                                "('0000000300', 'ARNE', NULL, 'SCARF', NULL, 2, 5, 50)",
                                "('0000000400', 'ZED', 'BRANDA', 'JEANS', NULL, 3, 30, 60)"})
            execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, SUPPLIER_NAME, BRANDLABEL_NAME, DESCRIPTION, SERIAL_NO, "
                                   "CURRENT_COST_PRICE, RETAIL_PRICE, MARKUP) VALUES ")
                    + QString::fromLatin1(row));
        execute(QStringLiteral("UPDATE PRODUCTS SET VAT_ID = 8, VAT_NAME = 'STANDARD', VAT_RATE = 17.5"));
        for (const char *row : {"('0000000100', 1, 19)", "('0000000300', 1, 0)", "('0000000100', 2, 18)"})
            execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, BSRETAIL_PRICE) VALUES ") + QString::fromLatin1(row));
    }

    void TearDown() override
    {
        form.reset();
        dm.reset();
        SchemaDatabaseTest::TearDown();
    }

    void settings(const QByteArray &local)
    {
        appData.writeSettings("[Database]\r\nDBHost=" + QDir::tempPath().toUtf8() + "\r\n[Local]\r\n" + local);
    }

    void start()
    {
        dm = std::make_unique<TestDMDB>(DatabaseTest::settings(), Paths::programsFolder() + QStringLiteral("/Costdial"));
        form = std::make_unique<TForm1>();
        form->show();
    }

    // The form's search, with the criteria the user types into the dialog.
    void search(const QString &description = QString())
    {
        script.handleNextDialog([description](QDialog &dialog) {
            auto &criteria = dynamic_cast<Office::TFormAdvancedSearch &>(dialog);
            criteria.EditDescription->setText(description);
            return int(QDialog::Accepted);
        });
        form->ButtonAddOnClick();
    }

    void tickBranchLevel(bool ticked)
    {
        form->CheckBoxBranchLevel->setChecked(ticked);
        form->CheckBoxBranchLevelClick();
    }

    QString value(const QString &sql)
    {
        DbQuery query(session(), sql);
        query.exec();
        return query.eof() ? QStringLiteral("<none>") : query.text(QStringLiteral("V"));
    }

    QString price(const QString &plu, const QString &column = QStringLiteral("RETAIL_PRICE"))
    {
        DbQuery query(session(), QStringLiteral("SELECT %1 AS V FROM PRODUCTS WHERE PLU = :PLU").arg(column));
        query.bindValue(QStringLiteral(":PLU"), plu);
        query.exec();
        return query.eof() ? QStringLiteral("<none>") : query.money(QStringLiteral("V")).toText();
    }

    QString branchPrice(const QString &plu, int branch)
    {
        DbQuery query(session(), QStringLiteral("SELECT BSRETAIL_PRICE AS V FROM BRANCHSTOCK WHERE PLU = :PLU AND BRANCH_ID = :B"));
        query.bindValue(QStringLiteral(":PLU"), plu);
        query.bindValue(QStringLiteral(":B"), branch);
        query.exec();
        return query.eof() ? QStringLiteral("<none>") : query.money(QStringLiteral("V")).toText();
    }

    // Every price of the shop, to show that nothing was written.
    QString allPrices()
    {
        DbQuery query(session(), QStringLiteral("SELECT PLU, CURRENT_COST_PRICE, RETAIL_PRICE, MARKUP, VAT_ID, VAT_NAME, VAT_RATE "
                                                "FROM PRODUCTS ORDER BY PLU"));
        query.exec();
        QStringList rows;
        for (; !query.eof(); query.next())
            rows << (QStringList{query.text("PLU"), query.money("CURRENT_COST_PRICE").toText(), query.money("RETAIL_PRICE").toText(),
                                 query.money("MARKUP").toText(), query.text("VAT_ID"), query.text("VAT_NAME"),
                                 query.money("VAT_RATE").toText()})
                        .join(QLatin1Char('|'));
        DbQuery branch(session(), QStringLiteral("SELECT PLU, BRANCH_ID, BSRETAIL_PRICE FROM BRANCHSTOCK ORDER BY PLU, BRANCH_ID"));
        branch.exec();
        for (; !branch.eof(); branch.next())
            rows << branch.text("PLU") + branch.text("BRANCH_ID") + branch.money("BSRETAIL_PRICE").toText();
        return rows.join(QLatin1Char('\n'));
    }

    // A trigger that refuses any change of the product's row in the table.
    void refuseChangesOf(const QString &table, const QString &plu)
    {
        if (isPostgres()) {
            execute(QStringLiteral("CREATE FUNCTION REFUSE_ROW() RETURNS TRIGGER AS $$ BEGIN IF NEW.PLU = '%1' THEN "
                                   "RAISE EXCEPTION 'row refused'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql")
                        .arg(plu));
            execute(QStringLiteral("CREATE TRIGGER REFUSE BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION REFUSE_ROW()").arg(table));
        } else {
            execute(QStringLiteral("CREATE TRIGGER REFUSE BEFORE UPDATE ON %1 WHEN NEW.PLU = '%2' "
                                   "BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                        .arg(table, plu));
        }
    }

    static QStringList plus(const QList<PriceRow> &rows)
    {
        QStringList list;
        for (const PriceRow &row : rows)
            list << row.plu();
        return list;
    }

    PrivateAppData appData;
    ScriptedMessages script;
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<TForm1> form;
};

// ---------------------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------------------

TEST_P(Costdial, SearchListsProductsBySupplierBrandDescriptionWithEmptyNamesFirst)
{
    const QList<PriceRow> rows = PriceSearch::run(session(), SearchCriteria(), std::nullopt);
    EXPECT_EQ(plus(rows), (QStringList{Hat, Scarf, Coat, Jeans}));
    const PriceRow &coat = rows.at(2);
    EXPECT_EQ(coat.cells[PriceGridModel::SerialNo], QStringLiteral("SER-1"));
    EXPECT_EQ(coat.cells[PriceGridModel::Supplier], QStringLiteral("ARNE"));
    EXPECT_EQ(coat.cells[PriceGridModel::Vat], QStringLiteral("17.5"));
    EXPECT_EQ(coat.cells[PriceGridModel::Cost], QStringLiteral("10.00"));
    EXPECT_EQ(coat.cells[PriceGridModel::Retail], QStringLiteral("20.00"));

    SearchCriteria criteria;
    criteria.description = QStringLiteral("SC");
    EXPECT_EQ(plus(PriceSearch::run(session(), criteria, std::nullopt)), QStringList{Scarf});
    criteria = SearchCriteria();
    criteria.plu = QStringLiteral("04");
    EXPECT_EQ(plus(PriceSearch::run(session(), criteria, std::nullopt)), QStringList{Jeans});
}

TEST_P(Costdial, BranchSearchListsOnlyThatBranchsRowsWithItsOwnPrice)
{
    QList<PriceRow> rows = PriceSearch::run(session(), SearchCriteria(), 1);
    ASSERT_EQ(plus(rows), (QStringList{Scarf, Coat}));
    EXPECT_EQ(rows.at(0).cells[PriceGridModel::Retail], QStringLiteral("0.00"));
    EXPECT_EQ(rows.at(1).cells[PriceGridModel::Retail], QStringLiteral("19.00"));
    // A PLU criterion names the products' column, which the join makes ambiguous otherwise.
    SearchCriteria criteria;
    criteria.plu = Coat;
    rows = PriceSearch::run(session(), criteria, 2);
    ASSERT_EQ(plus(rows), QStringList{Coat});
    EXPECT_EQ(rows.first().cells[PriceGridModel::Retail], QStringLiteral("18.00"));
    EXPECT_TRUE(PriceSearch::run(session(), SearchCriteria(), 3).isEmpty());
}

TEST_P(Costdial, BranchListByNameOrOnlyThisBackOfficesBranch)
{
    EXPECT_EQ(PriceSearch::branches(session(), 0), (QStringList{"ARCADE=2", "HIGH STREET=1", "ZULU PARK=3"}));
    EXPECT_EQ(PriceSearch::branches(session(), 3), QStringList{"ZULU PARK=3"});
}

// ---------------------------------------------------------------------------------------
// Saves and VAT change
// ---------------------------------------------------------------------------------------

TEST_P(Costdial, ProductSaveWritesTheChangedRowsAndNamesVanishedProducts)
{
    QList<PriceRow> rows = PriceSearch::run(session(), SearchCriteria(), std::nullopt);
    rows[0].cells[PriceGridModel::Retail] = QStringLiteral("11.11");
    rows[2].cells[PriceGridModel::Cost] = QStringLiteral("9.5");
    rows[2].cells[PriceGridModel::Retail] = QStringLiteral("0");
    rows[3].cells[PriceGridModel::Retail] = QStringLiteral("3");
    execute(QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = '0000000400'"));
    // A price another user stores meanwhile on a row left alone here stays theirs.
    execute(QStringLiteral("UPDATE PRODUCTS SET RETAIL_PRICE = 5.5 WHERE PLU = '0000000300'"));
    const PriceSaveOutcome outcome = PriceSaver(session()).saveProducts(rows);
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(outcome.missing, QStringList{Jeans});
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(price(Hat), QStringLiteral("11.11"));
    EXPECT_EQ(price(Coat, QStringLiteral("CURRENT_COST_PRICE")), QStringLiteral("9.50"));
    EXPECT_EQ(price(Coat), QStringLiteral("0.00"));
    EXPECT_EQ(price(Coat, QStringLiteral("MARKUP")), QStringLiteral("33.33"));
    EXPECT_EQ(price(Scarf), QStringLiteral("5.50"));
}

TEST_P(Costdial, BranchSaveWritesOnlyExistingRowsOfThatBranch)
{
    QList<PriceRow> rows = PriceSearch::run(session(), SearchCriteria(), std::nullopt);
    for (PriceRow &row : rows)
        row.cells[PriceGridModel::Retail] = QStringLiteral("7.77");
    const PriceSaveOutcome outcome = PriceSaver(session()).saveBranch(1, rows);
    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.missing, (QStringList{Hat, Jeans}));
    EXPECT_EQ(branchPrice(Coat, 1), QStringLiteral("7.77"));
    EXPECT_EQ(branchPrice(Scarf, 1), QStringLiteral("7.77"));
    EXPECT_EQ(branchPrice(Coat, 2), QStringLiteral("18.00"));
    EXPECT_EQ(branchPrice(Hat, 1), QStringLiteral("<none>"));
    EXPECT_EQ(price(Coat), QStringLiteral("20.00"));
}

TEST_P(Costdial, SavesSpanningSeveralStatementsWriteEveryRow)
{
    session().begin();
    for (int n = 1; n <= PriceSaver::BatchRows * 2 + 7; ++n)
        execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, DESCRIPTION, RETAIL_PRICE) VALUES ('%1', 'BULK', 1)")
                    .arg(QStringLiteral("9%1").arg(n, 7, 10, QLatin1Char('0')) + QStringLiteral("00")));
    session().commit();
    SearchCriteria criteria;
    criteria.description = QStringLiteral("BULK");
    QList<PriceRow> rows = PriceSearch::run(session(), criteria, std::nullopt);
    ASSERT_EQ(rows.size(), PriceSaver::BatchRows * 2 + 7);
    PriceGridModel grid;
    grid.setRows(rows);
    grid.applyToAll(PriceAction::Add, PriceGridModel::Retail, Money::fromText(QStringLiteral("2.5")));
    const PriceSaveOutcome outcome = PriceSaver(session()).saveProducts(grid.rows());
    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.written, rows.size());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS V FROM PRODUCTS WHERE DESCRIPTION = 'BULK' AND RETAIL_PRICE = 3.5")),
              QString::number(rows.size()));
}

TEST_P(Costdial, PriceThatIsNoNumberOrRefusedRowWritesNothing)
{
    const QString before = allPrices();
    QList<PriceRow> rows = PriceSearch::run(session(), SearchCriteria(), std::nullopt);
    for (PriceRow &row : rows)
        row.cells[PriceGridModel::Retail] = QStringLiteral("1.00");
    rows[3].cells[PriceGridModel::Cost] = QStringLiteral("1.2x");
    PriceSaveOutcome outcome = PriceSaver(session()).saveProducts(rows);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.badPlu, Jeans);
    EXPECT_EQ(outcome.badText, QStringLiteral("1.2x"));
    EXPECT_EQ(allPrices(), before);

    rows[3].cells[PriceGridModel::Cost] = QStringLiteral("1");
    refuseChangesOf(QStringLiteral("PRODUCTS"), Jeans);
    outcome = PriceSaver(session()).saveProducts(rows);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("row refused"))) << outcome.error.toStdString();
    EXPECT_EQ(allPrices(), before);

    outcome = PriceSaver(session()).changeVat(3, QStringLiteral("ZERO"), plus(rows));
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(allPrices(), before);

    // An absurd rate left in the VAT list reaches no product.
    execute(QStringLiteral("UPDATE PARAMETERS SET RATE = 12345678901234567890.5 WHERE ID = 5"));
    outcome = PriceSaver(session()).changeVat(5, QStringLiteral("REDUCED"), {Coat});
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("The VAT rate of REDUCED \""))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.endsWith(QStringLiteral("is outside the range 0 to 100."))) << outcome.error.toStdString();
    EXPECT_EQ(allPrices(), before);
}

TEST_P(Costdial, VatChangeWritesRateAndNameButNoPrice)
{
    PriceSaver saver(session());
    EXPECT_EQ(saver.vatList(), (QStringList{"ZERO=3", "REDUCED=5", "STANDARD=8"}));
    execute(QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = '0000000200'"));
    const PriceSaveOutcome outcome = saver.changeVat(5, QStringLiteral("REDUCED"), {Coat, Hat, Scarf});
    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.missing, QStringList{Hat});
    EXPECT_EQ(outcome.vatRate, Money::fromText(QStringLiteral("5")));
    EXPECT_EQ(value(QStringLiteral("SELECT VAT_ID || ' ' || VAT_NAME AS V FROM PRODUCTS WHERE PLU = '0000000100'")),
              QStringLiteral("5 REDUCED"));
    EXPECT_EQ(price(Scarf, QStringLiteral("VAT_RATE")), QStringLiteral("5.00"));
    EXPECT_EQ(price(Jeans, QStringLiteral("VAT_RATE")), QStringLiteral("17.50"));
    EXPECT_EQ(price(Coat), QStringLiteral("20.00"));
    EXPECT_EQ(price(Coat, QStringLiteral("CURRENT_COST_PRICE")), QStringLiteral("10.00"));
    EXPECT_EQ(price(Coat, QStringLiteral("MARKUP")), QStringLiteral("33.33"));
    EXPECT_FALSE(saver.changeVat(99, QStringLiteral("GONE"), {Coat}).saved);
}

// ---------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------

TEST_P(Costdial, StartChecksTheProductsFileRight)
{
    execute(QStringLiteral("DELETE FROM SECURITY"));
    start();
    EXPECT_TRUE(script.sawText(QStringLiteral("Sorry, you do not have the required security level for function: Products File")));
    EXPECT_EQ(form->ComboBoxBranch->count(), 0);
}

TEST_P(Costdial, BranchControlsFollowTheSettings)
{
    start();
    EXPECT_TRUE(form->CheckBoxBranchLevel->isVisibleTo(form.get()));
    EXPECT_EQ(form->ComboBoxBranch->count(), 3);
    EXPECT_EQ(form->ComboBoxAction->currentText(), QStringLiteral("Overwrite"));
    EXPECT_EQ(form->EditCost->text(), QStringLiteral("0.00"));
    form.reset();
    settings("LOUseBSPrice=0\r\nLOBranchID=2\r\n");
    start();
    EXPECT_FALSE(form->CheckBoxBranchLevel->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ComboBoxBranch->isVisibleTo(form.get()));
    EXPECT_FALSE(form->LabelBranch->isVisibleTo(form.get()));
    EXPECT_EQ(form->ComboBoxBranch->count(), 1);
    EXPECT_EQ(form->ComboBoxBranch->currentText(), QStringLiteral("ARCADE=2"));
    // Without branch prices every save goes to the products.
    search();
    script.answerNext(true);
    script.answerNext(true);
    form->Grid->setCell(0, PriceGridModel::Retail, QStringLiteral("3"));
    form->ButtonSaveAllClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("Prices changes were saved successfuly.")));
    EXPECT_FALSE(script.sawText(QStringLiteral("branch only?")));
    EXPECT_EQ(price(Hat), QStringLiteral("3.00"));
}

TEST_P(Costdial, TickingOrUntickingBranchPricingStartsTheGridAgain)
{
    start();
    search();
    ASSERT_EQ(form->Grid->rowCount(), 4);
    tickBranchLevel(true);
    EXPECT_TRUE(form->Grid->isEmptyGrid());
    EXPECT_EQ(form->SearchBranchID, QStringLiteral("0"));
    EXPECT_FALSE(form->ButtonSetAllCost->isEnabled());
    form->ComboBoxBranch->setCurrentIndex(1);  // HIGH STREET
    search();
    EXPECT_EQ(form->SearchBranchID, QStringLiteral("1"));
    EXPECT_EQ(form->Grid->rowCount(), 2);
    EXPECT_TRUE(form->BranchMode());
    tickBranchLevel(false);
    EXPECT_TRUE(form->Grid->isEmptyGrid());
    EXPECT_FALSE(form->BranchMode());
}

TEST_P(Costdial, SearchFindingNothingSaysSo)
{
    start();
    search(QStringLiteral("NOTHING"));
    EXPECT_TRUE(script.sawText(QStringLiteral("Unable to find any Products!")));
    EXPECT_TRUE(form->Grid->isEmptyGrid());
    form->ButtonSaveAllClick();
    form->ButtonChangeVATClick();
    EXPECT_EQ(script.texts().count(QStringLiteral("Please select at least one product.")), 2);
    form->ButtonSetAllRetailClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("Please select at least one PLU!")));
}

TEST_P(Costdial, NoToEachQuestionWritesNothing)
{
    start();
    form->ComboBoxBranch->setCurrentIndex(1);
    tickBranchLevel(true);
    search();
    form->EditRetail->setText(QStringLiteral("50"));
    form->ComboBoxAction->setCurrentIndex(int(PriceAction::Add));
    script.answerNext(false);
    form->ButtonSetAllRetailClick();
    EXPECT_EQ(form->Grid->cell(1, PriceGridModel::Retail), QStringLiteral("19.00"));
    script.answerNext(true);
    form->ButtonSetAllRetailClick();
    EXPECT_EQ(form->Grid->cell(1, PriceGridModel::Retail), QStringLiteral("69.00"));
    EXPECT_TRUE(script.sawText(QStringLiteral("All retail prices have been changed")));

    const QString before = allPrices();
    for (int yeses = 0; yeses < 3; ++yeses) {
        script.clear();
        for (int answer = 0; answer < yeses; ++answer)
            script.answerNext(true);
        script.answerNext(false);
        form->ButtonSaveAllClick();
        EXPECT_EQ(allPrices(), before) << yeses;
        EXPECT_FALSE(script.sawText(QStringLiteral("saved successfuly"))) << yeses;
    }
    EXPECT_TRUE(script.sawText(QStringLiteral("Update prices for HIGH STREET branch only?")));

    script.answerNext(true);
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonSaveAllClick();
    EXPECT_EQ(branchPrice(Coat, 1), QStringLiteral("69.00"));
    EXPECT_EQ(branchPrice(Scarf, 1), QStringLiteral("50.00"));
    EXPECT_EQ(price(Coat), QStringLiteral("20.00"));
}

TEST_P(Costdial, SaveThisRowAsksNamingItsPlu)
{
    start();
    search();
    form->StringGrid2->setCurrentIndex(form->Grid->index(2, PriceGridModel::Cost));
    form->Grid->setCell(2, PriceGridModel::Cost, QStringLiteral("4.44"));
    form->Grid->setCell(3, PriceGridModel::Cost, QStringLiteral("nonsense"));  // not this row: no matter
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonSaveThisClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("Are you sure you want to save PLU: 0000000100 price changes?")));
    EXPECT_TRUE(script.sawText(QStringLiteral("Are you REALLY sure you want to save PLU: 0000000100 price changes?")));
    EXPECT_EQ(price(Coat, QStringLiteral("CURRENT_COST_PRICE")), QStringLiteral("4.44"));
    EXPECT_EQ(form->Grid->printRows().size(), 1);
}

TEST_P(Costdial, FailingRowInSaveAllOrVatChangeLeavesEveryRowAsItWas)
{
    start();
    search();
    refuseChangesOf(QStringLiteral("PRODUCTS"), Jeans);
    const QString before = allPrices();
    form->EditCost->setText(QStringLiteral("10"));
    form->ComboBoxAction->setCurrentIndex(int(PriceAction::AddPercent));
    script.answerNext(true);
    form->ButtonSetAllCostClick();
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonSaveAllClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("The prices could not be saved; nothing was changed.")));
    EXPECT_FALSE(script.sawText(QStringLiteral("saved successfuly")));
    EXPECT_EQ(allPrices(), before);

    bool shown = false;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &vat = dynamic_cast<TFormChangeVAT &>(dialog);
        shown = true;
        EXPECT_EQ(vat.ComboBoxVAT->count(), 3);
        vat.ComboBoxVAT->setCurrentIndex(0);
        vat.SelectRows({0, 3});
        script.answerNext(true);
        vat.BitBtnOKClick();
        EXPECT_EQ(vat.StringGridItems.at(0).cells[PriceGridModel::Vat], QStringLiteral("17.5"));
        return int(QDialog::Rejected);
    });
    form->ButtonChangeVATClick();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script.sawText(QStringLiteral("The VAT rates could not be updated; nothing was changed.")));
    EXPECT_EQ(allPrices(), before);
}

TEST_P(Costdial, VatDialogChangesTheChosenProductsAndItsCopyAfterTheCommit)
{
    start();
    search();
    bool shown = false;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &vat = dynamic_cast<TFormChangeVAT &>(dialog);
        shown = true;
        vat.BitBtnOKClick();
        EXPECT_TRUE(script.sawText(QStringLiteral("Please select a VAT Rate.")));
        vat.ComboBoxVAT->setCurrentIndex(1);  // REDUCED=5
        vat.SelectRows({1, 2});
        script.answerNext(false);
        vat.BitBtnOKClick();
        EXPECT_EQ(vat.StringGridItems.at(1).cells[PriceGridModel::Vat], QStringLiteral("17.5"));
        script.answerNext(true);
        vat.BitBtnOKClick();
        EXPECT_TRUE(script.sawText(QStringLiteral("Product VAT Rates have been updated.")));
        EXPECT_EQ(vat.StringGridItems.at(1).cells[PriceGridModel::Vat], QStringLiteral("5"));
        EXPECT_EQ(vat.StringGridItems.at(0).cells[PriceGridModel::Vat], QStringLiteral("17.5"));
        // The chosen rows stay chosen for a further change, and the list shows the new rate.
        EXPECT_EQ(vat.SelectedPLUs(), (QStringList{vat.StringGridItems.at(1).plu(), vat.StringGridItems.at(2).plu()}));
        EXPECT_EQ(vat.ListViewProd->model()->index(1, 6).data().toString(), QStringLiteral("5"));
        // A PLU shows whole in its column.
        const QString plu = vat.StringGridItems.at(1).plu();
        EXPECT_GE(vat.ListViewProd->columnWidth(0), vat.ListViewProd->fontMetrics().horizontalAdvance(plu + QStringLiteral("000")));
        return int(QDialog::Rejected);
    });
    form->ButtonChangeVATClick();
    ASSERT_TRUE(shown);
    EXPECT_EQ(value(QStringLiteral("SELECT VAT_NAME AS V FROM PRODUCTS WHERE PLU = '0000000300'")), QStringLiteral("REDUCED"));
    EXPECT_EQ(value(QStringLiteral("SELECT VAT_NAME AS V FROM PRODUCTS WHERE PLU = '0000000200'")), QStringLiteral("STANDARD"));
    EXPECT_EQ(form->Grid->cell(1, PriceGridModel::Vat), QStringLiteral("17.5"));  // until the next search
}

TEST_P(Costdial, LeavingTheGridNamesThePluOfTheFirstPriceThatIsNoNumber)
{
    start();
    search();
    EXPECT_TRUE(form->StringGrid2Exit());
    form->Grid->setCell(2, PriceGridModel::Retail, QStringLiteral("12,50"));
    form->Grid->setCell(3, PriceGridModel::Retail, QStringLiteral("x"));
    EXPECT_FALSE(form->StringGrid2Exit());
    EXPECT_TRUE(script.sawText(QStringLiteral("'12,50' is not a valid price (PLU: 0000000100).")));
    EXPECT_EQ(form->StringGrid2->currentIndex().row(), 2);
    EXPECT_EQ(form->StringGrid2->currentIndex().column(), int(PriceGridModel::Cost));

    // Save All checks every row first and writes nothing.
    const QString before = allPrices();
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonSaveAllClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("'12,50' is not a valid price (PLU: 0000000100). Nothing was saved.")));
    EXPECT_EQ(allPrices(), before);
}

TEST_P(Costdial, NegativeOrOutOfRangePricesAreRefusedNamingThePluAndNothingIsWritten)
{
    start();
    search();
    const QString before = allPrices();
    struct Case
    {
        int column;
        QString text;
        QString says;
    };
    const QList<Case> cases = {
        {PriceGridModel::Retail, QStringLiteral("-5"), QStringLiteral("'-5' is not a valid price (PLU: %1): a price cannot be negative.")},
        {PriceGridModel::Cost, QStringLiteral("-0.001"),
         QStringLiteral("'-0.001' is not a valid price (PLU: %1): a price cannot be negative.")},
        {PriceGridModel::Retail, QStringLiteral("12345678901234567890.5"),
         QStringLiteral("'12345678901234567890.5' is not a valid price (PLU: %1): the largest price is 9999999.99.")},
    };
    for (const Case &test : cases) {
        search();
        const QString plu = form->Grid->cell(1, PriceGridModel::Plu);
        const QString says = test.says.arg(plu);
        // Typed into the grid as a user does.
        ASSERT_TRUE(form->Grid->setData(form->Grid->index(1, test.column), test.text));
        EXPECT_FALSE(form->StringGrid2Exit());
        EXPECT_TRUE(script.sawText(says)) << says.toStdString();
        for (const bool all : {true, false}) {
            form->StringGrid2->setCurrentIndex(form->Grid->index(1, PriceGridModel::Retail));
            script.clear();
            script.answerNext(true);
            script.answerNext(true);
            all ? form->ButtonSaveAllClick() : form->ButtonSaveThisClick();
            EXPECT_TRUE(script.sawText(says + QStringLiteral(" Nothing was saved."))) << says.toStdString();
            EXPECT_FALSE(script.sawText(QStringLiteral("Prices changes were saved successfuly."))) << says.toStdString();
            EXPECT_EQ(allPrices(), before) << says.toStdString();
        }
    }
}

TEST_P(Costdial, AmountEditsKeepWhatIsTypedAndAreWrittenAsPrices)
{
    start();
    form->EditRetail->clear();
    QTest::keyClicks(form->EditRetail, QStringLiteral("1.2.3"));
    EXPECT_EQ(form->EditRetail->text(), QStringLiteral("1.2.3"));
    EXPECT_TRUE(script.texts().isEmpty());
    form->EditCost->setText(QStringLiteral("."));
    form->EditCostExit();
    EXPECT_EQ(form->EditCost->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->EditRetail->text(), QStringLiteral("1.2.3"));  // kept for Set All to refuse
    form->EditCost->clear();
    QTest::keyClicks(form->EditCost, QStringLiteral("12.5"));
    form->EditCostExit();
    EXPECT_EQ(form->EditCost->text(), QStringLiteral("12.50"));
}

// Set All reads its amount and the column before anything changes: an amount that is no price
// once ran as 0.00 and said it was done, and a cell that is no price came out a valid price.
TEST_P(Costdial, SetAllWithAnAmountOrACellThatIsNoPriceChangesNothing)
{
    start();
    search();
    const QList<PriceRow> before = form->Grid->rows();
    for (const char *typed : {"1,5", "-5", "1.2345", "abc"}) {
        SCOPED_TRACE(typed);
        for (QLineEdit *amount : {form->EditCost, form->EditRetail}) {
            amount->clear();
            QTest::keyClicks(amount, QString::fromLatin1(typed));
            form->EditCostExit();
            script.clear();
            amount == form->EditCost ? form->ButtonSetAllCostClick() : form->ButtonSetAllRetailClick();
            ASSERT_EQ(script.texts().size(), 1);  // no question asked, no "changed"
            EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The amount \"%1\" is refused: ").arg(QString::fromLatin1(typed))))
                << script.texts().first().toStdString();
            EXPECT_TRUE(script.texts().first().endsWith(QStringLiteral(". No price was changed.")));
            EXPECT_EQ(amount->text(), QString::fromLatin1(typed));
            EXPECT_EQ(form->Grid->rows(), before);
        }
    }

    // A readable amount, but a retail cell typed as no price: nothing changes, the cell is named.
    const QString plu = form->Grid->cell(2, PriceGridModel::Plu);
    ASSERT_TRUE(form->Grid->setData(form->Grid->index(2, PriceGridModel::Retail), QStringLiteral("1,99")));
    form->EditRetail->setText(QStringLiteral("5"));
    for (const PriceAction action : {PriceAction::Overwrite, PriceAction::Add}) {
        form->ComboBoxAction->setCurrentIndex(int(action));
        script.clear();
        form->ButtonSetAllRetailClick();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("'1,99' is not a valid price (PLU: %1). No price was changed.").arg(plu)});
        EXPECT_EQ(form->Grid->cell(2, PriceGridModel::Retail), QStringLiteral("1,99"));
        EXPECT_EQ(form->Grid->data(form->Grid->index(2, PriceGridModel::Retail)).toString(), QStringLiteral("1,99"));
        EXPECT_EQ(form->StringGrid2->currentIndex().row(), 2);
    }
    // The save still sees it.
    const QString stored = allPrices();
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonSaveAllClick();
    EXPECT_TRUE(script.sawText(QStringLiteral("'1,99' is not a valid price (PLU: %1). Nothing was saved.").arg(plu)));
    EXPECT_EQ(allPrices(), stored);
}

// The printed lines as the report engine laid them out: per detail line, its twelve texts.
QList<QStringList> printedLines(const QList<ReportPage> &pages)
{
    QList<QStringList> lines;
    for (const ReportPage &page : pages) {
        for (const ReportItem &item : page.items) {
            if (item.band != BandKind::Detail || item.kind != ReportItem::Kind::Text)
                continue;
            if (lines.isEmpty() || lines.last().size() == PriceGridModel::ColumnCount)
                lines.append(QStringList());
            lines.last() << item.text;
        }
    }
    return lines;
}

TEST_P(Costdial, PrintListsEveryRowUntilRowsAreTouchedThenOnlyThose)
{
    start();
    search();
    QList<ReportPage> pages;
    QString caption;
    auto preview = [&](QDialog &dialog) {
        auto &window = dynamic_cast<ReportPreview &>(dialog);
        expectCleanPages(window.document());
        pages = window.document().pages();
        caption = window.windowTitle();
        return int(QDialog::Accepted);
    };
    script.handleNextDialog(preview);
    form->ButtonPrintClick();
    EXPECT_EQ(caption, QStringLiteral("Prices Manager Report"));
    ASSERT_FALSE(pages.isEmpty());
    const QStringList texts = pages.first().texts();
    EXPECT_EQ(texts.mid(0, 13), (QStringList{"Prices Manager Report", "PLU", "Serial No", "SKU", "Description", "External",
                                            "Supplier", "VAT", "Brand", "Category", "Department", "Cost", "Retail"}));
    QList<QStringList> lines = printedLines(pages);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.last().first(), Jeans);  // the last row too
    EXPECT_EQ(lines.at(2).mid(0, 7), (QStringList{Coat, "SER-1", "", "COAT", "", "ARNE", "17.5"}));

    // The printed file holds the same lines, the last one included.
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/costdial-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PriceReport report;
    report.Grid = &form->PrintedRows;
    ASSERT_TRUE(writeCheckedPdf(report, pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Prices Manager Report PLU Serial No SKU Description External Supplier VAT "
                                               "Brand Category Department Cost Retail")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0000000400 JEANS ZED 17.5 BRANDA 3.00 30.00"))) << text.toStdString();
    // The footer counts the pages as every other print of the back office does.
    EXPECT_TRUE(pages.first().texts().contains(QStringLiteral("Page 1 of %1").arg(pages.size())));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();

    form->StringGrid2->setCurrentIndex(form->Grid->index(3, PriceGridModel::Retail));
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonSaveThisClick();
    script.handleNextDialog(preview);
    form->ButtonPrintClick();
    lines = printedLines(pages);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().first(), Jeans);
}

// The longest texts the data holds and large figures: every column keeps its text, no figure cut.
TEST_P(Costdial, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    start();
    search();
    int pages = 0;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &window = dynamic_cast<ReportPreview &>(dialog);
        expectCleanPages(window.document());
        pages = window.document().pageCount();
        QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
        window.document().writePdf(QStringLiteral(REPORT_TEST_OUTPUT "/costdial-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"));
        return int(QDialog::Accepted);
    });
    form->ButtonPrintClick();
    EXPECT_GE(pages, 1);
}

INSTANTIATE_DATABASE_TEST(Costdial);

} // namespace
