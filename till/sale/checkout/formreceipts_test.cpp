#include "till/sale/checkout/formreceipts.h"

#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include "testsupport/formparts.h"

namespace {

TEST(FormReceipts, EachKeyChecksItsRightAndMayBePressedAgain)
{
    QStringList done;
    QStringList granted = {"Re-Print Receipt", "VAT Receipt"};
    TFormReceipts::Actions actions;
    actions.checkSecurity = [&](const QString &right) {
        done << "check " + right;
        return granted.contains(right);
    };
    actions.rePrint = [&] { done << "re-print"; };
    actions.printGift = [&] { done << "gift"; };
    actions.printVAT = [&] { done << "vat"; };

    ScriptedMessages messages;
    bool openAfterKeys = false;
    messages.handleNextDialog([&](QDialog &dialog) {
        auto &form = static_cast<TFormReceipts &>(dialog);
        part<QAbstractButton>(form, "ButtonRePrint")->click();
        part<QAbstractButton>(form, "ButtonGift")->click();  // refused: nothing printed, the dialog stays
        part<QAbstractButton>(form, "ButtonVAT")->click();
        part<QAbstractButton>(form, "ButtonRePrint")->click();
        openAfterKeys = form.isVisible();
        part<QAbstractButton>(form, "ButtonClose")->click();
        return dialog.result();
    });
    TFormReceipts form(actions);
    EXPECT_EQ(form.windowTitle(), "Receipts");
    EXPECT_EQ(part<QLabel>(form, "PanelTop")->text(), "Receipts");
    form.Execute();

    EXPECT_TRUE(openAfterKeys);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(done, QStringList({"check Re-Print Receipt", "re-print", "check Gift Receipt", "check VAT Receipt",
                                 "vat", "check Re-Print Receipt", "re-print"}));
}

TEST(FormReceipts, EscapeClosesLikeClose)
{
    ScriptedMessages messages;
    messages.handleNextDialog([](QDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.isVisible() ? 99 : dialog.result();
    });
    TFormReceipts form({});
    form.Execute();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace
