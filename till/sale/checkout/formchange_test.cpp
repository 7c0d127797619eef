#include "till/sale/checkout/formchange.h"

#include "platform/messages/messages.h"
#include "till/foundation/dmhws.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include "testsupport/formparts.h"

namespace {

struct Outcome
{
    bool confirmed;
    bool stillOpen;
    QStringList messages;
};

// Shows the change dialog with a script acting on it as the cashier would.
Outcome run(bool cardTaken, const std::function<void(TFormChange &)> &script)
{
    TDMHWS hws;
    ScriptedMessages messages;
    bool stillOpen = false;
    messages.handleNextDialog([&](QDialog &dialog) {
        script(static_cast<TFormChange &>(dialog));
        stillOpen = dialog.isVisible();
        return dialog.result();
    });
    TFormChange form(hws);
    part<QLabel>(form, "PanelChangeTender")->setText("CASH");
    part<QLabel>(form, "PanelChange")->setText("10.00");
    form.CardTaken = cardTaken;
    const bool confirmed = form.Execute();
    return {confirmed, stillOpen, messages.texts()};
}

TEST(FormChange, ShowsTheChangeAndItsTender)
{
    TDMHWS hws;
    TFormChange form(hws);
    EXPECT_EQ(form.windowTitle(), "Change");
    EXPECT_EQ(part<QLabel>(form, "PanelTop")->text(), "Change");
    EXPECT_EQ(part<QLabel>(form, "PanelChange")->text(), "0.00");
    EXPECT_EQ(part<QLabel>(form, "PanelChangeTender")->text(), "CASH");
    EXPECT_EQ(form.Confirmed, 0);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(part<QAbstractButton>(form, "SpeedButtonOK")->focusPolicy(), Qt::NoFocus);
}

TEST(FormChange, OkConfirmsCancelReturnsUnlessACardPaymentHoldsTheSale)
{
    const QString refusal = "Card payment has been taken, cannot cancel transaction";
    struct Case
    {
        const char *name;
        bool cardTaken;
        std::function<void(TFormChange &)> script;
        bool confirmed;
        bool stillOpen;
        QStringList messages;
    };
    const Case cases[] = {
        {"OK", false, [](TFormChange &f) { part<QAbstractButton>(f, "SpeedButtonOK")->click(); }, true, false, {}},
        {"OK after a card", true, [](TFormChange &f) { part<QAbstractButton>(f, "SpeedButtonOK")->click(); }, true, false, {}},
        {"Cancel", false, [](TFormChange &f) { part<QAbstractButton>(f, "SpeedButtonCancel")->click(); }, false, false, {}},
        {"Escape", false, [](TFormChange &f) { QTest::keyClick(&f, Qt::Key_Escape); }, false, false, {}},
        // OK is the default key, the window having the focus as it opens.
        {"Return", false, [](TFormChange &f) { QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, Qt::Key_Return); }, true, false, {}},
        {"keypad Enter", true, [](TFormChange &f) { QTest::keyClick(&f, Qt::Key_Enter, Qt::KeypadModifier); }, true, false, {}},
        {"Space", false, [](TFormChange &f) { QTest::keyClick(&f, Qt::Key_Space); }, true, false, {}},
        {"another key", false, [](TFormChange &f) { QTest::keyClick(&f, Qt::Key_A); }, false, true, {}},
        {"Cancel after a card", true, [](TFormChange &f) { part<QAbstractButton>(f, "SpeedButtonCancel")->click(); }, false, true, {refusal}},
        {"Escape after a card", true, [](TFormChange &f) { QTest::keyClick(&f, Qt::Key_Escape); }, false, true,
         {refusal}},
        {"Close after a card", true, [](TFormChange &f) { f.close(); }, false, true, {refusal}},
        {"Cancel refused then OK", true,
         [](TFormChange &f) {
             part<QAbstractButton>(f, "SpeedButtonCancel")->click();
             part<QAbstractButton>(f, "SpeedButtonOK")->click();
         },
         true, false, {refusal}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.cardTaken, c.script);
        EXPECT_EQ(outcome.confirmed, c.confirmed);
        EXPECT_EQ(outcome.stillOpen, c.stillOpen);
        EXPECT_EQ(outcome.messages, c.messages);
    }
}

} // namespace
