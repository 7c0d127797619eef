#include "office/framework/pickdialogs/formaddproducts.h"

#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/branchgrid.h"
#include "office/framework/programlauncher.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "platform/db/testing/databasetest.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Build = TFormAddProducts::Build;


// Two suppliers: VELLOW (1) with 0000000101 and 0000000102, ZENTA (2) with 0000000201.
// Branch 1 holds 0000000101 with minimum 6, maximum 12 and stock -2, and no row for 0000000102.
class AddProducts : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        product(1, "0000000101", 1, "VELLOW", "RED SHIRT");
        product(2, "0000000102", 1, "VELLOW", "BLUE SHIRT");
        product(3, "0000000201", 2, "ZENTA", "GREEN SCARF");
        execute("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HEAD OFFICE')");
        execute("INSERT INTO BRANCHES (ID, NAME) VALUES (2, 'HIGH STREET')");
        execute("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, MIN_STOCK_QUANTITY, "
                "MAX_STOCK_QUANTITY) VALUES ('0000000101', '00000001', 1, 'HEAD OFFICE', -2, 6, 12)");
        execute("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY) "
                "VALUES ('0000000101', '00000001', 2, 'HIGH STREET', 5)");
        dataModule = std::make_unique<TestDMDB>(settings(), "/opt/brisko/bin/Buyline");
        ASSERT_TRUE(dataModule->ConnectRemoteDB());
    }

    void TearDown() override
    {
        dataModule.reset();
        SchemaDatabaseTest::TearDown();
    }

    void product(int id, const char *plu, int supplierId, const char *supplier, const char *description)
    {
        DbQuery insert(session(), "INSERT INTO PRODUCTS (ID, PLU, SUPPLIER_ID, SUPPLIER_NAME, DESCRIPTION, RETAIL_PRICE) "
                                  "VALUES (:ID, :PLU, :SUPPLIER_ID, :SUPPLIER_NAME, :DESCRIPTION, 19.99)");
        insert.bindValue("ID", id);
        insert.bindValue("PLU", QString::fromLatin1(plu));
        insert.bindValue("SUPPLIER_ID", supplierId);
        insert.bindValue("SUPPLIER_NAME", QString::fromLatin1(supplier));
        insert.bindValue("DESCRIPTION", QString::fromLatin1(description));
        insert.exec();
    }

    // A dialog for VELLOW as the caller sets it up.
    std::unique_ptr<TFormAddProducts> dialog(Build build, const QString &plu = QString())
    {
        auto form = std::make_unique<TFormAddProducts>(build);
        form->SupplierID = "1";
        form->SourceBranchID = "2";
        form->PanelSupplier->setText("VELLOW");
        form->EditPLU->setText(plu);
        form->ImagesPath = images.path() + "/";
        return form;
    }

    // The next advanced search is answered OK, with the PLU criterion typed in when given.
    static void acceptSearch(ScriptedMessages &messages, TFormAddProducts &form, const QString &plu = QString())
    {
        messages.handleNextDialog([&form, plu](QDialog &) {
            Office::TFormAdvancedSearch &search = form.AdvancedSearch();
            if (!plu.isEmpty())
                search.EditPLU->setText(plu);
            search.BitBtn1->click();
            return search.result();
        });
    }

    static QString cell(const TFormAddProducts &form, int column, int row)
    {
        return BranchGrid::Cell(form.StringGrid2, column, row);
    }

    PrivateAppData appData;
    QTemporaryDir images;
    std::unique_ptr<TestDMDB> dataModule;
};

TEST_P(AddProducts, TheOrderToChoiceProposesTheStoredFigure)
{
    struct Case
    {
        const char *name;
        int choice;  // -1: no choice
        const char *plu;
        const char *proposed;
    };
    const Case cases[] = {
        {"MinStock", 0, "0000000101", "6"},     {"MaxStock", 1, "0000000101", "12"},
        {"NegativeStock", 2, "0000000101", "0"}, {"ZeroGrid", 3, "0000000101", "0"},
        {"NoChoice", -1, "0000000101", "0"},     {"NoBranchStockRow", 0, "0000000102", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = dialog(Build::OrderLine, c.plu);
        form->ComboBoxOrderTo->setCurrentIndex(c.choice);
        ScriptedMessages messages;
        form->ButtonSearchClick();
        EXPECT_TRUE(messages.dialogsAsked().isEmpty());
        EXPECT_EQ(form->PanelPLU->text(), c.plu);
        EXPECT_EQ(BranchGrid::RowCount(form->StringGrid2), 3);
        EXPECT_EQ(cell(*form, 2, 0), "ORDERED");
        EXPECT_EQ(cell(*form, 0, 1), "1");
        EXPECT_EQ(cell(*form, 1, 1), "HEAD OFFICE");
        EXPECT_EQ(cell(*form, 2, 1), c.proposed);
        EXPECT_EQ(cell(*form, 1, 2), "TOTALS:");
        EXPECT_EQ(cell(*form, 2, 2), c.proposed);
        EXPECT_FALSE(form->PanelBack->isHidden());
        EXPECT_TRUE(form->StringGrid2->isEnabled());
        EXPECT_EQ(form->StringGrid2->currentRow(), 1);
        EXPECT_EQ(form->StringGrid2->currentColumn(), 2);
    }
}

TEST_P(AddProducts, ShowsThePictureFoundIgnoringCase)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(images.filePath("0000000101.jpg"), "JPG"));
    auto form = dialog(Build::OrderLine, "0000000101");
    form->ButtonSearchClick();
    EXPECT_FALSE(form->Image1->isHidden());
    form->EditPLU->setText("0000000102");
    form->ButtonSearchClick();
    EXPECT_TRUE(form->Image1->isHidden());
    EXPECT_EQ(form->Panel1->text(), "No Image");
    EXPECT_EQ(form->PanelDescription->text(), "BLUE SHIRT");
}

TEST_P(AddProducts, APluOfAnotherSupplierFallsBackToThisSuppliersSearch)
{
    auto form = dialog(Build::OrderLine, "0000000201");
    ScriptedMessages messages;
    messages.handleNextDialog([&](QDialog &) {
        Office::TFormAdvancedSearch &search = form->AdvancedSearch();
        EXPECT_EQ(search.EditPLU->text(), "0000000201");  // kept: not cleared on show
        EXPECT_TRUE(search.Panel1->isHidden());
        EXPECT_EQ(search.SupplierID, "1");
        search.EditPLU->setText("");
        search.EditDescription->setText("BLUE");
        search.BitBtn1->click();
        return search.result();
    });
    messages.handleNextDialog([&](QDialog &) {
        Office::TFormSearchResults &results = form->SearchResults();
        EXPECT_EQ(results.PanelFound->text(), "1");
        EXPECT_EQ(results.RowCount(), 2);
        EXPECT_EQ(results.Cell(2, 1), "0000000102");
        EXPECT_EQ(results.Cell(4, 0), " Description");
        results.BitBtnOK->click();
        return results.result();
    });
    form->ButtonSearchClick();
    EXPECT_EQ(messages.unscriptedDialogs(), 0);
    EXPECT_EQ(form->EditPLU->text(), "0000000102");
    EXPECT_EQ(form->PanelPLU->text(), "0000000102");
    EXPECT_FALSE(form->AdvancedSearch().Panel1->isHidden());
}

TEST_P(AddProducts, AnEmptySearchIsAMessageForAnOrderAndAnEmptyListForAReturn)
{
    {
        auto form = dialog(Build::OrderLine, "0000000201");
        ScriptedMessages messages;
        acceptSearch(messages, *form);
        form->ButtonSearchClick();
        EXPECT_TRUE(messages.sawText("Unable to find any products for this supplier!"));
        EXPECT_EQ(messages.dialogsAsked().size(), 1);
        EXPECT_TRUE(form->PanelPLU->text().isEmpty());
    }
    {
        auto form = dialog(Build::Returns, "0000000201");
        ScriptedMessages messages;
        acceptSearch(messages, *form, "0000000201");
        messages.handleNextDialog([&](QDialog &) {
            Office::TFormSearchResults &results = form->SearchResults();
            EXPECT_EQ(results.RowCount(), 2);
            EXPECT_EQ(results.PanelFound->text(), "0");
            EXPECT_TRUE(results.Cell(2, 1).isEmpty());
            results.BitBtnCancel->click();
            return results.result();
        });
        form->ButtonSearchClick();
        EXPECT_FALSE(messages.sawText("Unable to find any products for this supplier!"));
        EXPECT_EQ(messages.unscriptedDialogs(), 0);
        EXPECT_TRUE(form->PanelPLU->text().isEmpty());
    }
}

TEST_P(AddProducts, TheReturnsBuildListsTheSourceBranchWithZero)
{
    auto form = dialog(Build::Returns, "0000000101");
    EXPECT_EQ(form->Edit1, form->EditPLU);
    EXPECT_EQ(form->EditPLU->objectName(), "Edit1");
    EXPECT_EQ(form->PanelBack, nullptr);
    EXPECT_EQ(form->SpeedButtonCreateStyle, nullptr);
    form->ButtonSearchClick();
    EXPECT_EQ(cell(*form, 2, 0), "STOCK");
    EXPECT_EQ(cell(*form, 0, 1), "2");
    EXPECT_EQ(cell(*form, 1, 1), "HIGH STREET");
    EXPECT_EQ(cell(*form, 2, 1), "0");
    EXPECT_EQ(cell(*form, 1, 2), "TOTALS:");

    // A source branch that is no number lists no branch.
    form->SourceBranchID = "2 OR 1=1";
    form->ButtonSearchClick();
    EXPECT_EQ(BranchGrid::RowCount(form->StringGrid2), 2);
    EXPECT_EQ(cell(*form, 1, 1), "TOTALS:");
}

TEST_P(AddProducts, ASupplierIdThatIsNoNumberFindsNothing)
{
    auto form = dialog(Build::OrderLine, "0000000101");
    form->SupplierID = "1 OR 1=1";
    ScriptedMessages messages;
    acceptSearch(messages, *form);
    form->ButtonSearchClick();
    EXPECT_TRUE(messages.sawText("Unable to find any products for this supplier!"));
    EXPECT_TRUE(form->PanelPLU->text().isEmpty());
}

TEST_P(AddProducts, TheGridTakesWhatIsTypedAndItsTotalLagsOneKey)
{
    auto form = dialog(Build::OrderLine, "0000000101");
    form->ButtonSearchClick();
    QTableWidget *grid = form->StringGrid2;
    const auto state = [&] { return cell(*form, 2, 1) + "|" + cell(*form, 2, 2); };
    ASSERT_EQ(state(), "0|0");

    struct Step
    {
        const char *name;
        std::function<void()> key;
        const char *expected;  // quantity|total after the key
    };
    const Step steps[] = {
        {"FirstDigitReplaces", [&] { QTest::keyClick(grid, Qt::Key_1); }, "1|0"},
        {"SecondDigitAdds", [&] { QTest::keyClick(grid, Qt::Key_2); }, "12|1"},
        {"LetterKept", [&] { QTest::keyClicks(grid, "a"); }, "12a|12"},
        {"BackspaceTakesItOff", [&] { QTest::keyClick(grid, Qt::Key_Backspace); }, "12|0"},
        {"EnterKeepsAndWraps", [&] { QTest::keyClick(grid, Qt::Key_Return); }, "12|12"},
        {"DigitAfterEnterReplaces", [&] { QTest::keyClick(grid, Qt::Key_3); }, "3|12"},
        {"Backspace", [&] { QTest::keyClick(grid, Qt::Key_Backspace); }, "|3"},
        {"EnterOnEmptyIsZero", [&] { QTest::keyClick(grid, Qt::Key_Enter); }, "0|0"},
        // A sixth digit and a minus sign stay as typed (they once vanished: 100000 became
        // 10000, -1 became 1); Enter leaves what is no quantity alone for OK to refuse.
        {"EverySixthDigitStays", [&] { QTest::keyClicks(grid, "100000"); }, "100000|10000"},
        {"EnterKeepsWhatIsNoQuantity", [&] { QTest::keyClick(grid, Qt::Key_Return); }, "100000|100000"},
        {"MinusStays", [&] { QTest::keyClicks(grid, "-1"); }, "-1|0"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.key();
        EXPECT_EQ(state(), step.expected);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 2);
    }
    // The TOTALS row cannot be entered.
    grid->setCurrentCell(2, 2);
    EXPECT_EQ(grid->currentRow(), 1);
    form->ButtonClearGridClick();
    EXPECT_EQ(state(), "0|0");
}

// OK reads the typed quantities: one that is no quantity keeps the dialog open with the refusal
// shown, and the cell as it was typed.
TEST_P(AddProducts, OkRefusesATypedQuantityThatIsNoQuantity)
{
    ScriptedMessages script;
    auto form = dialog(Build::OrderLine, "0000000101");
    form->ButtonSearchClick();
    QTableWidget *grid = form->StringGrid2;
    for (const char *typed : {"100000", "-1", "1,5", "1.5"}) {
        SCOPED_TRACE(typed);
        grid->setCurrentCell(1, 2);
        QTest::keyClicks(grid, typed);
        QTest::keyClick(grid, Qt::Key_Return);
        script.clear();
        form->show();
        form->BitBtn1->click();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("The quantity \"%1\" of %2 is refused: please enter a whole number "
                                                             "from 0 to 99999.")
                                                  .arg(QString::fromLatin1(typed), cell(*form, 1, 1))});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->result(), int(QDialog::Rejected));
        EXPECT_EQ(cell(*form, 2, 1), QString::fromLatin1(typed));
        EXPECT_EQ(form->QuantityRefusal().isEmpty(), false);
    }
    grid->setCurrentCell(1, 2);
    QTest::keyClicks(grid, "99999");
    EXPECT_TRUE(form->QuantityRefusal().isEmpty());
    form->BitBtn1->click();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(form->BranchQuantities(), QList<qint64>{99999});
}

TEST_P(AddProducts, CreateProductsWaitsForItembookThenLoadsTheNewestProduct)
{
    auto form = dialog(Build::OrderLine);
    ScriptedLauncher launcher({"Itembook"});
    launcher.setWhileWaiting([&](const ScriptedLauncher::Start &) { product(4, "0000000103", 1, "VELLOW", "NEW COAT"); });
    form->SpeedButtonCreateStyleClick();
    ASSERT_EQ(launcher.starts().size(), 1);
    const ScriptedLauncher::Start &start = launcher.starts().first();
    EXPECT_EQ(start.how, ScriptedLauncher::How::Run);
    EXPECT_EQ(start.commandLine, "Itembook 1");
    EXPECT_TRUE(start.wait);
    EXPECT_TRUE(start.started);
    EXPECT_EQ(form->EditPLU->text(), "0000000103");
    EXPECT_EQ(form->PanelPLU->text(), "0000000103");
    EXPECT_EQ(form->PanelDescription->text(), "NEW COAT");
}

TEST_P(AddProducts, CreateProductsWithoutItembookStillLoadsTheNewestProduct)
{
    auto form = dialog(Build::OrderLine);
    ScriptedLauncher launcher;  // no Itembook in the programs' folder
    form->SpeedButtonCreateStyleClick();
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_FALSE(launcher.starts().first().started);
    EXPECT_EQ(form->PanelPLU->text(), "0000000102");

    // A supplier without products changes nothing.
    auto other = dialog(Build::OrderLine);
    other->SupplierID = "7";
    other->SpeedButtonCreateStyleClick();
    EXPECT_TRUE(other->PanelPLU->text().isEmpty());
    EXPECT_EQ(launcher.starts().last().commandLine, "Itembook 7");
}

INSTANTIATE_DATABASE_TEST(AddProducts);

} // namespace
