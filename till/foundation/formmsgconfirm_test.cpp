#include "till/foundation/formmsgconfirm.h"

#include "platform/messages/messages.h"
#include "testsupport/formparts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

namespace {

// Runs the question with a script that acts on the shown form; returns the answer and whether
// the form was still open after the script.
struct Outcome
{
    bool answer;
    bool stillOpen;
};

Outcome ask(const std::function<void(Till::TFormMsgConfirm &)> &script)
{
    ScriptedMessages messages;
    bool stillOpen = false;
    messages.handleNextDialog([&](QDialog &dialog) {
        script(static_cast<Till::TFormMsgConfirm &>(dialog));
        stillOpen = dialog.isVisible();
        return dialog.result();
    });
    Till::TFormMsgConfirm form;
    const bool answer = form.Execute("Void the whole sale?");
    return {answer, stillOpen};
}

TEST(TillConfirm, ShowsTheQuestionUnderItsTitle)
{
    Till::TFormMsgConfirm form;
    ScriptedMessages messages;
    messages.handleNextDialog([](QDialog &dialog) {
        auto &confirm = static_cast<Till::TFormMsgConfirm &>(dialog);
        EXPECT_EQ(part<QLabel>(confirm, "Panel1")->text(), "Confirm Message");
        EXPECT_EQ(part<QTextEdit>(confirm, "MemoMsg")->toPlainText(), "First\nSecond");
        EXPECT_EQ(confirm.size(), QSize(519, 430));  // 517 x 428 inside a one-pixel frame
        EXPECT_EQ(part<QAbstractButton>(confirm, "SpeedButtonYes")->focusPolicy(), Qt::NoFocus);
        return 0;
    });
    form.Execute("First\nSecond");
}

TEST(TillConfirm, AnswersByItsKeysAndEscapeOnly)
{
    struct Case
    {
        const char *name;
        std::function<void(Till::TFormMsgConfirm &)> script;
        Outcome expected;
    };
    const Case cases[] = {
        {"Yes", [](auto &f) { part<QAbstractButton>(f, "SpeedButtonYes")->click(); }, {true, false}},
        {"No", [](auto &f) { part<QAbstractButton>(f, "SpeedButtonNo")->click(); }, {false, false}},
        {"Escape", [](auto &f) { QTest::keyClick(&f, Qt::Key_Escape); }, {false, false}},
        {"EscapeInText", [](auto &f) { QTest::keyClick(part<QTextEdit>(f, "MemoMsg"), Qt::Key_Escape); }, {false, false}},
        {"EnterDoesNothing", [](auto &f) { QTest::keyClick(part<QTextEdit>(f, "MemoMsg"), Qt::Key_Return); }, {false, true}},
        {"ClosedOtherwise", [](auto &f) { f.close(); }, {false, false}},
    };
    for (const Case &c : cases) {
        const Outcome outcome = ask(c.script);
        EXPECT_EQ(outcome.answer, c.expected.answer) << c.name;
        EXPECT_EQ(outcome.stillOpen, c.expected.stillOpen) << c.name;
    }
}

} // namespace
