/*
 * Tests the pick lists without a user. A table of factories runs the same checks over three check
 * list dialogs, and further tests cover the titles, counts and the single supplier pick. Buttons
 * are found by object name through findChild, so those names are part of what is tested. For a
 * modal showing, a ScriptedMessages handler is registered first and then clicks a button while the
 * dialog is open.
 */
#include "office/framework/formhelpers.h"
#include "office/framework/pickdialogs/formselectlist.h"
#include "office/framework/pickdialogs/formsizesscales.h"
#include "office/framework/pickdialogs/formsupplierchecklist.h"
#include "office/framework/pickdialogs/formsupplierlist.h"
#include "platform/messages/messages.h"
#include "testsupport/formparts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The three check lists through what they share: their own buttons and names.
struct CheckListCase
{
    // Given to SCOPED_TRACE, so a failure inside a loop tells which dialog it came from.
    const char *name;
    // Makes a new dialog on each call, so lines and ticks don't carry over from one test to the
    // next.
    std::function<std::unique_ptr<CheckListDialog>()> make;
    QString caption;
    QString title;
    QString selectAll;
    QString selectNone;
    QString ok;
    QString cancel;
    // Whether the dialog has a PanelFound label; the supplier check list has none.
    bool hasFound;
};

// The button names differ in meaning between dialogs: SpeedButton2 selects all in the sizes list
// but clears the ticks in the supplier list.
std::vector<CheckListCase> checkLists()
{
    return {
        {"SelectList", [] { return std::make_unique<TFormSelectList>(); }, "FormSelectList", "", "SpeedButtonSelectAll",
         "SpeedButtonSelectNone", "BitBtnOK", "BitBtnCancel", true},
        {"SizesScales", [] { return std::make_unique<TFormSizesScales>(); }, "Sizes Scales", "Sizes Scales",
         "SpeedButton2", "SpeedButton3", "BitBtn1", "BitBtn2", true},
        {"SupplierCheckList", [] { return std::make_unique<Office::Reports::TFormSuppliers>(); }, "Select Suppliers:",
         "Suppliers:", "SpeedButton1", "SpeedButton2", "BitBtn1", "BitBtn2", false},
    };
}

// Searches the whole tree of children; a name that isn't found is recorded as a failure with that
// name.
QPushButton *button(QDialog &dialog, const QString &name)
{
    auto *found = dialog.findChild<QPushButton *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The handler has to be registered before exec. click() runs the button's slot at once, so
// result() already holds the answer when the handler returns it.
int showAndClick(QDialog &dialog, const QString &buttonName)
{
    ScriptedMessages messages;
    messages.handleNextDialog([&](QDialog &) {
        button(dialog, buttonName)->click();
        return dialog.result();
    });
    return Dialogs::exec(dialog);
}

const QStringList Suppliers = {"ALBA=3", "VELLOW=1", "ZENTA=2"};

TEST(CheckLists, SelectAllTicksEveryLineAndDeSelectAllNone)
{
    for (const CheckListCase &c : checkLists()) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make();
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        dialog->SetItems(Suppliers);
        // One tick on index 1 has to come back as the full line, ID included.
        dialog->SetChecked(1, true);
        EXPECT_EQ(dialog->CheckedItems(), QStringList{"VELLOW=1"});
        button(*dialog, c.selectAll)->click();
        EXPECT_EQ(dialog->CheckedItems(), Suppliers);
        button(*dialog, c.selectNone)->click();
        EXPECT_TRUE(dialog->CheckedItems().isEmpty());
        // Refilling starts unticked.
        dialog->SelectAll();
        // The same lines were all ticked a moment ago, so ticks kept by row or by text would show
        // up here.
        dialog->SetItems(Suppliers);
        EXPECT_TRUE(dialog->CheckedItems().isEmpty());
        EXPECT_EQ(dialog->Items(), Suppliers);
        // The user sees the names; the IDs stay behind them.
        auto *list = dialog->findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(shownText(list, 0), "ALBA");
        EXPECT_EQ(shownText(list, 2), "ZENTA");
    }
}

TEST(CheckLists, LinesAddedStraightToTheListAreCheckItemsToo)
{
    for (const CheckListCase &c : checkLists()) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make();
        auto *list = dialog->findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        // Goes past SetItems. A plain item has no size hint of its own, so the height checked
        // below must be set when a line enters the list.
        list->addItems(Suppliers);
        // An ASSERT, because item(2) would be null with fewer than three lines.
        ASSERT_EQ(dialog->Count(), 3);
        EXPECT_TRUE(list->item(2)->flags().testFlag(Qt::ItemIsUserCheckable));
        EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list->item(2)->sizeHint().height(), CheckListDialog::ItemHeight);
        button(*dialog, c.selectAll)->click();
        EXPECT_EQ(dialog->CheckedItems(), Suppliers);
    }
}

TEST(CheckLists, AnEmptyListStillClosesWithOKAndNothingTicked)
{
    for (const CheckListCase &c : checkLists()) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make();
        // Both buttons run over zero lines here. OK doesn't ask for a tick, so callers must expect
        // an empty CheckedItems after Accepted.
        button(*dialog, c.selectAll)->click();
        button(*dialog, c.selectNone)->click();
        EXPECT_EQ(showAndClick(*dialog, c.ok), QDialog::Accepted);
        EXPECT_EQ(dialog->Count(), 0);
        EXPECT_TRUE(dialog->CheckedItems().isEmpty());
    }
}

TEST(CheckLists, CancelAnswersCancel)
{
    for (const CheckListCase &c : checkLists()) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make();
        dialog->SetItems(Suppliers);
        dialog->SetChecked(0, true);
        EXPECT_EQ(showAndClick(*dialog, c.cancel), QDialog::Rejected);
        // findChild gives null where the label doesn't exist, which is compared with the table.
        EXPECT_EQ(dialog->findChild<QLabel *>("PanelFound") != nullptr, c.hasFound);
    }
}

TEST(CheckLists, SelectListExecuteTitlesTheDialogAndCountsAreShown)
{
    TFormSelectList dialog;
    dialog.SetItems(Suppliers);
    dialog.SetFound(3);
    EXPECT_EQ(dialog.PanelFound->text(), "3");
    ScriptedMessages messages;
    // Written out instead of using showAndClick because Execute makes the exec call itself. The
    // tick is set while the dialog is open, as a user would do it.
    messages.handleNextDialog([&](QDialog &) {
        dialog.SetChecked(2, true);
        dialog.BitBtnOK->click();
        return dialog.result();
    });
    EXPECT_EQ(dialog.Execute("Supplier"), 1);
    EXPECT_EQ(dialog.windowTitle(), "Supplier");
    EXPECT_EQ(dialog.PanelTitle->text(), "Supplier");
    EXPECT_FALSE(dialog.GetChecked(0));
    EXPECT_TRUE(dialog.GetChecked(2));
    EXPECT_EQ(dialog.GetItems(), Suppliers);

    TFormSizesScales scales;
    scales.SetTitle("Categories:");
    EXPECT_EQ(scales.Panel1->text(), "Categories:");
    // SetFound was not called on this dialog, so this is the count it starts with.
    EXPECT_EQ(scales.PanelFound->text(), "0");
}

TEST(SupplierList, TheFirstSupplierIsSelectedAndOKReturnsIt)
{
    using Office::Purchasing::TFormSuppliers;
    // The using in the test body picks the purchasing class; the reports' class of the same name
    // is included in this file too.
    TFormSuppliers orders(TFormSuppliers::Build::Orders);
    TFormSuppliers returns(TFormSuppliers::Build::Returns);
    EXPECT_EQ(orders.Panel1->text(), "Select Supplier");
    EXPECT_EQ(returns.Panel1->text(), "Suppliers");
    EXPECT_EQ(orders.windowTitle(), "Suppliers");
    EXPECT_TRUE(orders.BitBtn1->isDefault());
    // Read before any showing, since QDialog may make an auto-default button the default when it
    // is shown without one.
    EXPECT_FALSE(returns.BitBtn1->isDefault());

    orders.SetItems(Suppliers);
    EXPECT_EQ(shownText(orders.ListBox1, 1), "VELLOW");
    EXPECT_EQ(showAndClick(orders, "BitBtn1"), QDialog::Accepted);
    // No line was picked by hand: SetItems made ALBA=3 current, and the helpers split it into the
    // ID 3 and the name ALBA.
    EXPECT_EQ(ListSelectedValue(orders.ListBox1), "3");
    EXPECT_EQ(ListSelectedName(orders.ListBox1), "ALBA");
    EXPECT_EQ(showAndClick(orders, "BitBtn2"), QDialog::Rejected);
}

TEST(SupplierList, NoSuppliersMeansNoSelectedLineAfterOK)
{
    using Office::Purchasing::TFormSuppliers;
    TFormSuppliers returns(TFormSuppliers::Build::Returns);
    returns.SetItems({});
    EXPECT_EQ(showAndClick(returns, "BitBtn1"), QDialog::Accepted);
    // Accepted alone doesn't mean a supplier was picked; the empty strings are what tells the
    // caller.
    EXPECT_EQ(ListSelectedValue(returns.ListBox1), "");
    EXPECT_EQ(ListSelectedName(returns.ListBox1), "");
}

} // namespace
