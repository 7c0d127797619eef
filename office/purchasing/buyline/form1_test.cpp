#include "office/purchasing/buyline/form1.h"

#include "office/purchasing/buyline/commandshapes.h"

#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/formaddproducts.h"
#include "office/framework/pickdialogs/formsupplierlist.h"
#include "office/framework/programlauncher.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "office/purchasing/buyline/formeditorderline.h"
#include "office/purchasing/buyline/formstyles.h"
#include "office/purchasing/testing/orderfixture.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class BuylineWindow : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        appData.writeSettings("[Database]\r\nDBHost=" + QDir::tempPath().toUtf8() + "\r\n");
        appData.writeFile("user.txt", "BUYER1\r\n3\r\n");
        execute("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Orders')");
        execute("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY, MAX_STOCK_QUANTITY) "
                "VALUES ('0000000100', '00000001', 1, 3, 5, 12)");
        execute("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY, MAX_STOCK_QUANTITY) "
                "VALUES ('0000000100', '00000001', 2, 0, 4, 6)");
    }

    void TearDown() override
    {
        form.reset();
        dm.reset();
        OrderFixture::TearDown();
    }

    void start()
    {
        form.reset();
        dm = std::make_unique<TestDMDB>(DatabaseTest::settings(), QDir::tempPath() + "/Buyline");
        form = std::make_unique<TForm1>();
        form->FirstShow();
    }

    // Add: SUPPLY HOUSE picked, a suggestion up to the level with every product ticked.
    void addSuggested(int level)
    {
        script.handleNextDialog([](QDialog &dialog) {
            auto &suppliers = static_cast<Office::Purchasing::TFormSuppliers &>(dialog);
            suppliers.ListBox1->setCurrentRow(1);
            return int(QDialog::Accepted);
        });
        script.answerNext(true);
        script.handleNextDialog([level](QDialog &dialog) {
            auto &styles = static_cast<TFormStyles &>(dialog);
            styles.SpeedButtonSelectAllClick();
            styles.ComboBoxMinMax->setCurrentIndex(level);
            return int(QDialog::Accepted);
        });
        form->ButtonAddClick();
    }

    PrivateAppData appData;
    ScriptedMessages script;
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<TForm1> form;
};

TEST_P(BuylineWindow, ASuggestedOrderIsSavedAndItsLevelClearedOnlyWhenAnsweredNo)
{
    for (const bool keep : {true, false}) {
        execute("UPDATE BRANCHSTOCK SET MAX_STOCK_QUANTITY = 12 WHERE BRANCH_ID = 1");
        start();
        addSuggested(1);
        ASSERT_EQ(form->PanelAction->text(), "Add");
        ASSERT_EQ(form->Order().lineCount(), 1);
        EXPECT_EQ(form->Order().line(0).ordered, 9);
        EXPECT_EQ(form->PanelTotalCost->text(), "10.13");
        EXPECT_EQ(form->SuggestedOrderNo, form->EditNo->text());

        script.answerNext(true);
        script.answerNext(true);
        script.answerNext(keep);
        form->ButtonApplyClick();
        EXPECT_TRUE(script.sawText("This order was automatically generated, would you like to keep the min and max stock levels?"));
        EXPECT_EQ(form->PanelAction->text(), "View");
        EXPECT_EQ(form->EditNo->text(), form->CurrentOrderNo);
        EXPECT_EQ(form->EditReason->text(), form->EditRef->text());
        EXPECT_EQ(integer("SELECT SUM(MAX_STOCK_QUANTITY) AS N FROM BRANCHSTOCK"), keep ? 18 : 0);
        EXPECT_EQ(integer("SELECT SUM(MIN_STOCK_QUANTITY) AS N FROM BRANCHSTOCK"), 9);
        script.clear();
    }
    EXPECT_EQ(integer("SELECT COUNT(DISTINCT NO) AS N FROM ORDERS"), 2);
}

TEST_P(BuylineWindow, AnOrderFoundLaterAsksNoLevelQuestion)
{
    start();
    addSuggested(0);
    script.answerNext(true);
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonApplyClick();
    const QString number = form->CurrentOrderNo;
    form->SuggestedOrderNo = "SOMETHING ELSE";
    form->ButtonEditClick();
    script.clear();
    script.answerNext(true);
    script.answerNext(true);
    form->ButtonApplyClick();
    EXPECT_FALSE(script.sawText("automatically generated"));
    EXPECT_EQ(form->CurrentOrderNo, number);
}

TEST_P(BuylineWindow, GoodsInGetsTheOrderNumberWhole)
{
    execute("INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, DELIVERY, STATUS) "
            "VALUES ('AB \"7\" X', 'R', '2025-03-01', 3, 'R', '0000000100', 2, 2.25, 5.00, 1, 0, 'ACTIVE')");
    ScriptedLauncher launcher({"Intakebay"});
    start();
    form->ButtonIntakebayOnClick();
    form->CurrentOrderNo = "AB \"7\" X";
    form->FormShow();
    form->ButtonIntakebayOnClick();
    ASSERT_EQ(launcher.starts().size(), 2);
    EXPECT_EQ(launcher.starts().at(0).how, ScriptedLauncher::How::Detached);
    EXPECT_EQ(launcher.starts().at(0).commandLine, "Intakebay");
    EXPECT_TRUE(launcher.starts().at(0).arguments.isEmpty());
    EXPECT_EQ(launcher.starts().at(1).arguments, QStringList({"AB \"7\" X"}));
    EXPECT_FALSE(launcher.starts().at(1).wait);
}

TEST_P(BuylineWindow, ALineBookedMeanwhileIsNotDeletedNorReportedDeleted)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 10}, {"0000000200", 2}});
    const QString number = saveNew(store, order);
    start();
    form->CurrentOrderNo = number;
    form->FormShow();
    ASSERT_EQ(form->Order().lineCount(), 2);
    const int line = form->Order().indexOf("0000000100");
    form->StringGrid2->selectRow(line);
    auto other = openSession();
    book(*other, number, "0000000100", 1, QDate(2025, 3, 20));

    script.answerNext(true);
    script.answerNext(true);
    form->PPMPODeleteOrderLineClick();
    EXPECT_TRUE(script.sawText(PurchaseOrder::bookedInMessage("0000000100")));
    EXPECT_FALSE(script.sawText("was deleted successfuly"));
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", number}}), 2);
    // Reloaded: the booking shows, so the line now refuses at once.
    script.clear();
    form->StringGrid2->selectRow(form->Order().indexOf("0000000100"));
    form->PPMPODeleteOrderLineClick();
    EXPECT_TRUE(script.sawText("Because there is already stock booked in against it."));

    script.clear();
    form->StringGrid2->selectRow(form->Order().indexOf("0000000200"));
    script.answerNext(true);
    script.answerNext(true);
    form->PPMPODeleteOrderLineClick();
    EXPECT_TRUE(script.sawText("Order Line: 0000000200 was deleted successfuly"));
    EXPECT_EQ(form->Order().lineCount(), 1);
}

TEST_P(BuylineWindow, CancelAndLineDeletionWorkOnlyOnAStoredOrderInView)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 10}});
    const QString number = saveNew(store, order);
    start();
    form->CurrentOrderNo = number;
    form->FormShow();
    form->ButtonEditClick();
    form->StringGrid2->selectRow(0);
    form->PPMPODeleteOrderLineClick();
    form->ToggleOrderStatus();
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE STATUS = 'ACTIVE'"), 1);
    form->ButtonCancelClick();

    script.clear();
    script.answerNext(true);
    script.answerNext(true);
    form->ToggleOrderStatus();
    EXPECT_EQ(form->PanelStatus->text(), "CANCELLED");
    script.answerNext(true);
    form->ToggleOrderStatus();
    EXPECT_TRUE(script.sawText("This order is already Cancelled!  Do you want to Activate this order?"));
    EXPECT_EQ(form->PanelStatus->text(), "ACTIVE");
}

TEST_P(BuylineWindow, TicketsForOrderedQuantities)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 5}, {"0000000300", 2}});
    const QString number = saveNew(store, order);
    start();
    form->CurrentOrderNo = number;
    form->FormShow();
    form->PPMPOOrderedClick();
    EXPECT_EQ(integer("SELECT SUM(BARCODES_QUANTITY) AS N FROM BRANCHSTOCK WHERE BRANCH_ID = 1"), 7);
}

TEST_P(BuylineWindow, EditOrderLineTakesOnlyAWholeQuantity)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 3}});
    const QString number = saveNew(store, order);
    start();
    form->CurrentOrderNo = number;
    form->FormShow();
    form->StringGrid2->selectRow(0);
    form->PPMPOEditOrderLineClick();  // View: nothing happens
    EXPECT_TRUE(script.dialogsAsked().isEmpty());

    form->ButtonEditClick();
    form->StringGrid2->selectRow(0);
    // Every character typed reaches the order, which refuses what is no quantity: "100000" once
    // became 10000 and "-1" became 1.
    for (const char *typed : {"", "100000", "-1", "1,5", "8"}) {
        SCOPED_TRACE(typed);
        script.clear();
        const bool refused = QByteArray(typed) != "8";
        script.handleNextDialog([typed, refused](QDialog &dialog) {
            auto &edit = static_cast<TFormEditOrderLine &>(dialog);
            EXPECT_EQ(edit.EditOrderedQty->text(), "3");
            EXPECT_EQ(edit.EditTotalCost->text(), "3.38");
            edit.EditOrderedQty->clear();
            QTest::keyClicks(edit.EditOrderedQty, QString::fromLatin1(typed));
            EXPECT_EQ(edit.EditOrderedQty->text(), QString::fromLatin1(typed));
            // A refusal keeps the window open with the quantity as typed.
            edit.BitBtnOK->click();
            EXPECT_EQ(edit.isVisible(), refused);
            EXPECT_EQ(edit.EditOrderedQty->text(), QString::fromLatin1(typed));
            return int(refused ? QDialog::Rejected : QDialog::Accepted);
        });
        form->PPMPOEditOrderLineClick();
        const QString refusal = QStringLiteral("The quantity \"%1\" of PLU %2 is refused: please enter a whole number "
                                               "from 0 to 99999.")
                                    .arg(QString::fromLatin1(typed), form->Order().line(0).product.plu);
        EXPECT_EQ(script.texts(), refused ? QStringList{refusal} : QStringList());
        EXPECT_EQ(form->Order().line(0).ordered, refused ? 3 : 8);
    }
    EXPECT_EQ(form->PanelTotalCost->text(), "9.01");  // 8 x 3.38 / 3, not 8 x "1.13"
    EXPECT_EQ(form->PanelTotalProducts->text(), "8");
}

TEST_P(BuylineWindow, AddProductsMergesIntoTheOrderAndSaveTakesAFreeNumber)
{
    start();
    script.handleNextDialog([](QDialog &dialog) {
        static_cast<Office::Purchasing::TFormSuppliers &>(dialog).ListBox1->setCurrentRow(1);
        return int(QDialog::Accepted);
    });
    script.answerNext(false);  // no suggestion
    form->ButtonAddClick();
    const QString proposed = form->EditNo->text();
    EXPECT_EQ(proposed, "SUPPL03BUYER000000");
    for (const char *quantity : {"4", "2"}) {
        script.handleNextDialog([quantity](QDialog &dialog) {
            auto &add = static_cast<TFormAddProducts &>(dialog);
            add.EditPLU->setText("0000000100");
            add.ButtonSearchClick();
            add.StringGrid2->item(1, 2)->setText(QString::fromLatin1(quantity));
            return int(QDialog::Accepted);
        });
        form->ButtonAddProductsClick();
    }
    ASSERT_EQ(form->Order().lineCount(), 1);
    EXPECT_EQ(form->Order().line(0).ordered, 6);
    EXPECT_EQ(form->PanelTotalCost->text(), "6.75");

    // Meanwhile another user saved an order under the same number.
    OrderStore store(session());
    PurchaseOrder other = newOrder(store, {{"0000000300", 1}});
    saveNew(store, other);
    ASSERT_EQ(other.number, proposed);

    script.answerNext(true);
    script.answerNext(true);
    form->ButtonApplyClick();
    EXPECT_EQ(form->EditNo->text(), "SUPPL03BUYER000001");
    EXPECT_EQ(form->EditRef->text(), "SUPPL03BUYER000001");
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", proposed}}), 1);
}

TEST_P(BuylineWindow, EndsWithoutTheOrdersRight)
{
    execute("DELETE FROM SECURITY");
    start();
    EXPECT_TRUE(script.sawText("Sorry, you do not have the required security level for function: Orders"));
}

TEST_P(BuylineWindow, TheCommandUnderTheMouseIsNamedAndLit)
{
    start();
    const QStringList commands{"ButtonPrint", "ButtonAdd", "ButtonEdit", "ButtonIntakebay", "ButtonCancel", "ButtonApply"};
    for (const QString &name : commands) {
        auto *command = form->findChild<QToolButton *>(name);
        ASSERT_NE(command, nullptr) << name.toStdString();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(command, &enter);
        EXPECT_EQ(form->PanelMessage->text(), command->text());
        for (const QString &other : commands)
            EXPECT_EQ(CommandShapes::isLit(form->findChild<QToolButton *>(other)), other == name) << other.toStdString();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(command, &leave);
        EXPECT_TRUE(form->PanelMessage->text().isEmpty());
        EXPECT_FALSE(CommandShapes::isLit(command));
    }
}

INSTANTIATE_DATABASE_TEST(BuylineWindow);

} // namespace
