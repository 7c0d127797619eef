#include "office/referencedata/supportmanager.h"

#include "office/referencedata/formhelpdesk.h"
#include "office/referencedata/testing/referencefixture.h"

#include <QInputDialog>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

namespace {

class SupportManagerTest : public ReferenceTest
{
protected:
    QByteArray extraSettings() const override { return "[Helpdesk]\r\nHDPasswordPattern=ddmm\r\n"; }

    void SetUp() override
    {
        ReferenceTest::SetUp();
        if (HasFatalFailure())
            return;
        manager = std::make_unique<SupportManager>(*dm);
        manager->setPause([this](int milliseconds) { pauses.append(milliseconds); });
        for (const char *plu : {"0000000100", "0000000200"}) {
            addProduct(QString::fromLatin1(plu), {{"SKU", "SK"}, {"DESCRIPTION", "JUMPER"}, {"SUPPLIER_NAME", "VELLOW"}});
            for (int branch : {1, 2})
                insert("BRANCHSTOCK", {{"PLU", QString::fromLatin1(plu)}, {"BRANCH_ID", branch}});
        }
    }

    std::unique_ptr<SupportManager> manager;
    QList<int> pauses;
};

TEST(SupportPassword, IsTheDateWrittenWithThePattern)
{
    const QDate date(2026, 3, 7);
    EXPECT_EQ(SupportManager::PasswordFor("ddmm", date), "0703");
    EXPECT_EQ(SupportManager::PasswordFor("MMDD", date), "0307");
    EXPECT_EQ(SupportManager::PasswordFor("yymm", date), "2603");
    EXPECT_EQ(SupportManager::PasswordFor("mmyy", QDate(2031, 12, 1)), "1231");
    EXPECT_EQ(SupportManager::PasswordFor("d-m", date), "7-3");
}

TEST_P(SupportManagerTest, ProductsAreFoundByTheirPaddedPlu)
{
    QString plu;
    EXPECT_EQ(manager->ProductLine("100", &plu), "0000000100, SK, JUMPER, VELLOW");
    EXPECT_EQ(plu, "0000000100");
    struct Case
    {
        const char *entry;
        const char *message;
    };
    for (const Case &c : {Case{"", "Please enter a PLU first."}, Case{"12a", "A PLU is made of 1 to 10 digits."},
                          Case{"12345678901", "A PLU is made of 1 to 10 digits."},
                          Case{"300", "Unable to find Product with PLU: 0000000300"}}) {
        messages->clear();
        EXPECT_TRUE(manager->ProductLine(QString::fromLatin1(c.entry), &plu).isEmpty());
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.message)});
    }
}

TEST_P(SupportManagerTest, ProductsGoWithTheirStockAndAreLogged)
{
    messages->answerNext(true);
    messages->answerNext(true);
    ASSERT_TRUE(manager->Delete(SupportManager::Page::Products, {"0000000100"}, {"0000000100, SK, JUMPER, VELLOW"}));
    EXPECT_EQ(pauses, QList<int>{2000});
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PRODUCTS WHERE PLU = '0000000100'"), 0);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE PLU = '0000000100'"), 0);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM BRANCHSTOCK"), 2);
    EXPECT_EQ(messages->texts().last(), "Products and stock levels have been deleted.");
    // Each statement after it ran, in the order it ran, with the rows it removed; then the entry.
    const QString log = logText();
    const qsizetype stock = log.indexOf("DELETE FROM BRANCHSTOCK WHERE PLU = '0000000100': 2 rows deleted");
    const qsizetype product = log.indexOf("DELETE FROM PRODUCTS WHERE PLU = '0000000100': 1 row deleted");
    const qsizetype entry = log.indexOf(" - ANNA DELETED PRODUCT: 0000000100");
    EXPECT_GE(stock, 0);
    EXPECT_GT(product, stock);
    EXPECT_GT(entry, product);
}

// Another user deleted the entry after it was listed: nothing is logged as deleted and the done
// message names it.
TEST_P(SupportManagerTest, AnEntryNoLongerThereIsNotLoggedAsDeleted)
{
    insert("ORDERS", {{"NO", "PO1"}, {"QTY", 4}});
    const qint64 colour = addParameter("COLOUR", "RED");
    addParameter("COLOUR", "BLUE");
    struct Case
    {
        SupportManager::Page page;
        QString key;
        QString line;
        QStringList gone;   // deletes the entry behind the list's back
        QString statement;  // as logged
        QString entry;      // the deletion entry that must not be written
    };
    const Case cases[] = {
        {SupportManager::Page::Products, "0000000100", "0000000100, SK, JUMPER, VELLOW",
         {"DELETE FROM PRODUCTS WHERE PLU = '0000000100'", "DELETE FROM BRANCHSTOCK WHERE PLU = '0000000100'"},
         "DELETE FROM PRODUCTS WHERE PLU = '0000000100': 0 rows deleted", "DELETED PRODUCT"},
        {SupportManager::Page::Orders, "PO1", "PO1, , , 4, , , 0", {"DELETE FROM ORDERS WHERE NO = 'PO1'"},
         "DELETE FROM ORDERS WHERE NO = 'PO1': 0 rows deleted", "DELETED PURCHASE ORDER"},
        {SupportManager::Page::Parameters, QString::number(colour), QStringLiteral("RED=%1").arg(colour),
         {QStringLiteral("DELETE FROM PARAMETERS WHERE ID = %1").arg(colour)},
         QStringLiteral("DELETE FROM PARAMETERS WHERE ID = %1: 0 rows deleted").arg(colour), "DELETED COLOUR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        for (const QString &statement : c.gone)
            execute(statement);
        messages->clear();
        messages->answerNext(true);
        messages->answerNext(true);
        ASSERT_TRUE(manager->Delete(c.page, {c.key}, {c.line}, "COLOUR"));
        const QString log = logText();
        EXPECT_TRUE(log.contains(c.statement));
        EXPECT_FALSE(log.contains(c.entry));
        EXPECT_EQ(messages->texts().last(), "These could not be deleted (see the log):\n"
                                                + (c.page == SupportManager::Page::Products ? c.key : c.line));
    }
}

// Another user deleted the product's own row but left its branch stock: the stock rows this
// deletion removed and committed make it a deleted product, not one that "could not be deleted".
TEST_P(SupportManagerTest, AProductWhoseOwnRowWasGoneButWhoseStockWentIsDeleted)
{
    execute("DELETE FROM PRODUCTS WHERE PLU = '0000000100'");
    messages->answerNext(true);
    messages->answerNext(true);
    ASSERT_TRUE(manager->Delete(SupportManager::Page::Products, {"0000000100"}, {"0000000100, SK, JUMPER, VELLOW"}));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE PLU = '0000000100'"), 0);
    EXPECT_EQ(messages->texts().last(), "Products and stock levels have been deleted.");
    const QString log = logText();
    EXPECT_TRUE(log.contains("DELETE FROM BRANCHSTOCK WHERE PLU = '0000000100': 2 rows deleted"));
    EXPECT_TRUE(log.contains("DELETE FROM PRODUCTS WHERE PLU = '0000000100': 0 rows deleted"));
    EXPECT_TRUE(log.contains(" - ANNA DELETED PRODUCT: 0000000100"));
}

TEST_P(SupportManagerTest, AFailingStockDeleteKeepsTheProductAndIsNotLoggedAsDeleted)
{
    execute("DROP TABLE BRANCHSTOCK");
    messages->answerNext(true);
    messages->answerNext(true);
    ASSERT_TRUE(manager->Delete(SupportManager::Page::Products, {"0000000100"}, {"line"}));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PRODUCTS WHERE PLU = '0000000100'"), 1);
    // Nothing ran to the end, so no statement is logged as if it had (the failure itself is).
    EXPECT_FALSE(logText().contains("DELETED PRODUCT"));
    EXPECT_FALSE(logText().contains(QRegularExpression("rows? deleted")));
    EXPECT_TRUE(messages->texts().last().contains("0000000100"));
}

TEST_P(SupportManagerTest, NothingTickedOrANoDeletesNothing)
{
    EXPECT_FALSE(manager->Delete(SupportManager::Page::Orders, {}, {}));
    EXPECT_EQ(messages->texts(), QStringList{"Please select at least one Purchase Order to delete!"});
    messages->clear();
    messages->answerNext(true);
    messages->answerNext(false);
    EXPECT_FALSE(manager->Delete(SupportManager::Page::Products, {"0000000100"}, {"line"}));
    EXPECT_EQ(messages->texts(), (QStringList{"WARNING\n\nThe selected products and stock levels will be deleted.\n\nAre you sure?",
                                              "WARNING\n\nThe selected products and stock levels will be deleted.\n\nAre you REALLY sure?"}));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PRODUCTS"), 2);
}

TEST_P(SupportManagerTest, OrdersGoWholeWhateverTheirStatus)
{
    insert("ORDERS", {{"NO", "PO1"}, {"DATE", QDate(2026, 1, 5)}, {"REASON", "RESTOCK"}, {"QTY", 4}, {"DELIVERY", 1}, {"STATUS", "ACTIVE"}});
    insert("ORDERS", {{"NO", "PO1"}, {"DATE", QDate(2026, 1, 5)}, {"REASON", "RESTOCK"}, {"QTY", 6}, {"DELIVERY", 2}, {"STATUS", "CANCELLED"}});
    insert("ORDERS", {{"NO", "PO2"}, {"QTY", 1}});
    const QString line = manager->OrderLine("PO1");
    EXPECT_EQ(line, "PO1, 2026-01-05, RESTOCK, 10, ACTIVE, , 3");
    EXPECT_TRUE(manager->OrderLine("PO9").isEmpty());
    EXPECT_TRUE(messages->sawText("Unable to find Order with No: PO9"));
    messages->answerNext(true);
    messages->answerNext(true);
    ASSERT_TRUE(manager->Delete(SupportManager::Page::Orders, {"PO1"}, {line}));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM ORDERS"), 1);
    EXPECT_TRUE(logText().contains(" - ANNA DELETED PURCHASE ORDER: " + line));
    EXPECT_EQ(messages->texts().last(), "Purchase Orders have been deleted successfuly!");
}

TEST_P(SupportManagerTest, ParametersOfferTypesWithMoreThanOneRowAndLogTheWholeLine)
{
    const qint64 category = addParameter("CATEGORY", "MENSWEAR");
    addParameter("CATEGORY", "WOMENSWEAR");
    addParameter("VAT", "STANDARD");
    const qint64 jackets = addParameter("DEPARTMENT", "JACKETS", {{"PARENT_ID", category}, {"PARENT_NAME", "MENSWEAR"}});
    const qint64 denim = addParameter("DEPARTMENT", "DENIM", {{"PARENT_ID", category}, {"PARENT_NAME", "MENSWEAR"}});
    EXPECT_EQ(manager->ParameterTypes(), (QStringList{"CATEGORY", "DEPARTMENT"}));
    const QStringList lines = manager->ParameterLines("DEPARTMENT");
    EXPECT_EQ(lines, (QStringList{QStringLiteral("MENSWEAR:DENIM=%1").arg(denim), QStringLiteral("MENSWEAR:JACKETS=%1").arg(jackets)}));
    EXPECT_EQ(SupportManager::ParameterKey(lines.first()), QString::number(denim));
    messages->answerNext(true);
    messages->answerNext(true);
    ASSERT_TRUE(manager->Delete(SupportManager::Page::Parameters, {QString::number(denim), QString::number(jackets)}, lines, "DEPARTMENT"));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE TYPE = 'DEPARTMENT'"), 0);
    EXPECT_TRUE(logText().contains(" - ANNA DELETED DEPARTMENT: " + lines.first()));
    // The references stay.
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE ID = :ID", {{"ID", category}}), 1);
}

TEST_P(SupportManagerTest, TheFormAsksForTodaysPassword)
{
    struct Case
    {
        const char *typed;  // nullptr: Cancel
        bool started;
        QStringList texts;
    };
    const QString today = SupportManager::PasswordFor("ddmm", QDate::currentDate());
    const QString warning = "WARNING\n\nThis program can delete critical system data.\n\nPlease backup before use.";
    const Case cases[] = {{nullptr, false, {}}, {"x", false, {"Incorrect password."}}, {"", false, {"Incorrect password."}}};
    for (const Case &c : cases) {
        messages->clear();
        TFormHelpdesk form;
        messages->handleNextDialog([&](QDialog &dialog) {
            if (!c.typed)
                return int(QDialog::Rejected);
            static_cast<QInputDialog &>(dialog).setTextValue(QString::fromLatin1(c.typed));
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(form.FormShow(), c.started);
        EXPECT_EQ(messages->texts(), c.texts);
    }
    messages->clear();
    TFormHelpdesk form;
    messages->handleNextDialog([&](QDialog &dialog) {
        static_cast<QInputDialog &>(dialog).setTextValue(today);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(form.FormShow());
    EXPECT_EQ(messages->texts(), QStringList{warning});
}

TEST_P(SupportManagerTest, TheFormKeepsKeysBesideItsLines)
{
    TFormHelpdesk form;
    form.ButtonProdFileClick();
    for (const char *plu : {"100", "200", "0000000100"}) {
        form.EditPLU->setText(QString::fromLatin1(plu));
        form.ButtonProdAddPLUClick();
    }
    EXPECT_EQ(form.Keys, (QStringList{"0000000100", "0000000200"}));
    form.CheckListBoxProducts->setCurrentRow(0);
    form.ButtonProdRemovePLUClick();
    EXPECT_EQ(form.Keys, QStringList{"0000000200"});
    TFormHelpdesk::SetAllChecked(form.CheckListBoxProducts, true);
    EXPECT_EQ(TFormHelpdesk::CountChecked(form.CheckListBoxProducts), 1);
    form.Logic().setPause([](int) {});
    messages->answerNext(true);
    messages->answerNext(true);
    form.ButtonProdDeleteClick();
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PRODUCTS"), 1);
    EXPECT_EQ(valueOf("SELECT PLU FROM PRODUCTS").toString(), "0000000100");
    EXPECT_TRUE(form.Keys.isEmpty());
    EXPECT_EQ(form.CheckListBoxProducts->count(), 0);
}

// What is typed into the PLU field reaches the check unchanged: an eleventh digit is refused,
// never cut off to make another product's PLU (00000001001 once became 0000000100).
TEST_P(SupportManagerTest, ATypedPluIsCheckedAsTyped)
{
    TFormHelpdesk form;
    form.ButtonProdFileClick();
    struct Case
    {
        const char *typed;
        const char *message;
    };
    for (const Case &c : {Case{"00000001001", "A PLU is made of 1 to 10 digits."}, Case{"-100", "A PLU is made of 1 to 10 digits."},
                          Case{"1,5", "A PLU is made of 1 to 10 digits."}}) {
        messages->clear();
        form.EditPLU->clear();
        QTest::keyClicks(form.EditPLU, QString::fromLatin1(c.typed));
        EXPECT_EQ(form.EditPLU->text(), QString::fromLatin1(c.typed));
        form.ButtonProdAddPLUClick();
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.message)}) << c.typed;
        EXPECT_TRUE(form.Keys.isEmpty()) << c.typed;
        EXPECT_EQ(form.CheckListBoxProducts->count(), 0);
    }
}

class SupportManagerWithoutPatternTest : public ReferenceTest
{
};

TEST_P(SupportManagerWithoutPatternTest, TheProgramEndsWithAMessage)
{
    TFormHelpdesk form;
    EXPECT_FALSE(form.FormShow());
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().first().contains("HDPasswordPattern"));
    EXPECT_TRUE(messages->dialogsAsked().isEmpty());
}

INSTANTIATE_DATABASE_TEST(SupportManagerTest);
INSTANTIATE_DATABASE_TEST(SupportManagerWithoutPatternTest);

} // namespace
