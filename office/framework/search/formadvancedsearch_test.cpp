#include "office/framework/search/formadvancedsearch.h"

#include "platform/messages/messages.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using Build = Office::TFormAdvancedSearch::Build;

// Shows the dialog through the modal seam; script fills it, then OK or Cancel.
int showWith(Office::TFormAdvancedSearch &form, const std::function<void()> &script, bool ok = true)
{
    ScriptedMessages messages;
    messages.handleNextDialog([&](QDialog &) {
        script();
        (ok ? form.BitBtn1 : form.BitBtn2)->click();
        return form.result();
    });
    return Dialogs::exec(form);
}

void fillEverything(Office::TFormAdvancedSearch &form)
{
    for (QLineEdit *edit : form.findChildren<QLineEdit *>())
        edit->setText("X");
    form.SetStatusTicked(0, true);
    form.SetStatusTicked(1, true);
}

TEST(AdvancedSearchDialog, EachBuildHasItsTitleAndPanel)
{
    Office::TFormAdvancedSearch orders(Build::PurchaseOrder);
    Office::TFormAdvancedSearch returns(Build::Returns);
    Office::TFormAdvancedSearch products(Build::Product);
    EXPECT_EQ(orders.PanelTop->text(), "Advanced Search:");
    EXPECT_EQ(returns.PanelTop->text(), "Advanced Search");
    EXPECT_EQ(products.PanelTop->text(), "Advanced Search");
    ASSERT_NE(orders.CheckListBox1, nullptr);
    EXPECT_EQ(returns.CheckListBox1, nullptr);
    EXPECT_EQ(products.Panel1, nullptr);
    EXPECT_EQ(products.windowTitle(), "Advanced Search");
}

// A NUL pasted into a criterion is an SQL error on PostgreSQL: OK says which criterion holds it
// and the dialog stays open with the criteria as typed.
TEST(AdvancedSearchDialog, OkRefusesACriterionHoldingAControlCharacter)
{
    Office::TFormAdvancedSearch form(Build::Product);
    ScriptedMessages messages;
    bool acceptedAtFirstOk = true;
    messages.handleNextDialog([&](QDialog &) {
        form.EditDescription->setText(QStringLiteral("JUMPER") + QChar(u'\0'));
        form.BitBtn1->click();
        acceptedAtFirstOk = form.result() == QDialog::Accepted;
        form.EditDescription->setText(QStringLiteral("JUMPER"));
        form.BitBtn1->click();
        return form.result();
    });
    EXPECT_EQ(Dialogs::exec(form), QDialog::Accepted);
    EXPECT_FALSE(acceptedAtFirstOk);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("The Description may not hold control characters: code 0 at character 7.")});
    EXPECT_EQ(form.Criteria().description, QStringLiteral("JUMPER"));
}

TEST(AdvancedSearchDialog, TypedTextBecomesCapitals)
{
    Office::TFormAdvancedSearch form(Build::Product);
    showWith(form, [&] {
        form.EditSupplier->setFocus();
        form.EditSupplier->insert("vellow");
    });
    EXPECT_EQ(form.Criteria().supplier, "VELLOW");
}

TEST(AdvancedSearchDialog, ShowingClearsAsEachBuildDoes)
{
    // Purchase orders: everything; returns: the product criteria only; both only with ClearOnShow.
    Office::TFormAdvancedSearch orders(Build::PurchaseOrder);
    fillEverything(orders);
    showWith(orders, [] {});
    EXPECT_TRUE(orders.Criteria().number.isEmpty());
    EXPECT_TRUE(orders.Criteria().supplier.isEmpty());
    EXPECT_FALSE(orders.StatusTicked(0));

    Office::TFormAdvancedSearch returns(Build::Returns);
    fillEverything(returns);
    showWith(returns, [] {});
    EXPECT_EQ(returns.Criteria().number, "X");
    EXPECT_TRUE(returns.Criteria().serialNo.isEmpty());

    Office::TFormAdvancedSearch products(Build::Product);
    products.ClearOnShow = false;
    fillEverything(products);
    showWith(products, [] {}, false);  // Cancel leaves the criteria as typed
    EXPECT_EQ(products.Criteria().plu, "X");
}

TEST(AdvancedSearchDialog, OrderSearchAppliesEveryFilledCriterion)
{
    Office::TFormAdvancedSearch form(Build::PurchaseOrder);
    ASSERT_EQ(showWith(form, [&] {
        form.EditReturnNo->setText("PO1");
        form.EditReturnRef->setText("SPRING");
        form.EditSupplier->setText("AB");
        form.SetStatusTicked(0, true);
        form.SetStatusTicked(1, true);
    }), QDialog::Accepted);
    const SearchFilter filter = form.BuildFilter();
    EXPECT_EQ(filter.text, " and no LIKE :S_NO ESCAPE '\\' and ref LIKE :S_REF ESCAPE '\\'"
                           " and (status = :S_STATUS_ACTIVE or status = :S_STATUS_CANCELLED)"
                           " and supplier_name LIKE :S_SUPPLIER_NAME ESCAPE '\\'");
    EXPECT_EQ(filter.values.size(), 5);

    // The same dialog with its panel hidden (the add-products search): product criteria only.
    form.Panel1->hide();
    EXPECT_EQ(form.BuildFilter().text, " and supplier_name LIKE :S_SUPPLIER_NAME ESCAPE '\\'");
}

TEST(AdvancedSearchDialog, ProductBuildStartsWithWhereAtEachShowing)
{
    Office::TFormAdvancedSearch form(Build::Product);
    showWith(form, [&] { form.EditDepartment->setText("DENIM"); });
    EXPECT_EQ(form.BuildFilter().text, " where department_name LIKE :S_DEPARTMENT_NAME ESCAPE '\\'");
    EXPECT_EQ(form.WhereOrAnd(), " and ");
    form.ClearOnShow = false;
    showWith(form, [] {});
    EXPECT_EQ(form.WhereOrAnd(), " where ");
    // A report whose own query has its WHERE clause passes the starting state.
    EXPECT_TRUE(form.BuildFilter(true).text.startsWith(" and "));
}

TEST(AdvancedSearchDialog, GetSqlKeepsToTheSupplierAndLeavesOutTheOrderPanel)
{
    Office::TFormAdvancedSearch form(Build::PurchaseOrder);
    form.SupplierID = "7";
    form.EditReturnNo->setText("PO1");
    form.EditPLU->setText("123");
    const SearchFilter query = form.GetSQL();
    EXPECT_TRUE(query.text.contains(" where supplier_id = :S_SUPPLIER_ID and plu LIKE :S_PLU ESCAPE '\\'"));
    EXPECT_FALSE(query.text.contains("S_NO"));
    EXPECT_TRUE(query.text.startsWith("select plu, root_plu, supplier_name"));
}

} // namespace
