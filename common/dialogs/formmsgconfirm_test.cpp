#include "common/dialogs/formmsgconfirm.h"

#include "platform/messages/messages.h"
#include "testsupport/formparts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

class DialogScript
{
public:
    explicit DialogScript(Dialogs::Handler handler) : m_previous(Dialogs::handler())
    {
        Dialogs::setHandler(std::move(handler));
    }
    ~DialogScript() { Dialogs::setHandler(m_previous); }

private:
    Dialogs::Handler m_previous;
};

struct AnswerCase
{
    const char *name;
    std::function<void(Office::TFormMsgConfirm &)> act;  // what the person does
    bool expectedYes;
};

void focusAndPress(QWidget *widget, Qt::Key key)
{
    widget->setFocus();
    QTest::keyClick(widget, key);
}

const AnswerCase answerCases[] = {
    {"YesButton", [](Office::TFormMsgConfirm &f) { QTest::mouseClick(part<QPushButton>(f, "BitBtnYes"), Qt::LeftButton); }, true},
    {"NoButton", [](Office::TFormMsgConfirm &f) { QTest::mouseClick(part<QPushButton>(f, "BitBtnNo"), Qt::LeftButton); }, false},
    {"EnterOnYes", [](Office::TFormMsgConfirm &f) { focusAndPress(part<QPushButton>(f, "BitBtnYes"), Qt::Key_Return); }, true},
    {"EnterOnText", [](Office::TFormMsgConfirm &f) { focusAndPress(part<QTextEdit>(f, "MemoMsg"), Qt::Key_Enter); }, true},
    {"EnterOnNo", [](Office::TFormMsgConfirm &f) { focusAndPress(part<QPushButton>(f, "BitBtnNo"), Qt::Key_Return); }, false},
    {"EscapeOnYes", [](Office::TFormMsgConfirm &f) { focusAndPress(part<QPushButton>(f, "BitBtnYes"), Qt::Key_Escape); }, false},
    {"CloseCommand", [](Office::TFormMsgConfirm &f) { f.close(); }, false},
    {"OtherKeyThenClose",
     [](Office::TFormMsgConfirm &f) {
         focusAndPress(part<QPushButton>(f, "BitBtnYes"), Qt::Key_A);
         f.close();
     },
     false},
};

class FormMsgConfirmAnswers : public ::testing::TestWithParam<AnswerCase>
{
};

} // namespace

TEST(FormMsgConfirm, LayoutAndFocusOnYes)
{
    Office::TFormMsgConfirm form;
    EXPECT_EQ(part<QLabel>(form, "Panel1")->text(), QStringLiteral("Confirm Message"));
    EXPECT_EQ(form.size(), QSize(519, 382));
    EXPECT_EQ(part<QPushButton>(form, "BitBtnYes")->text(), QStringLiteral("Yes"));
    EXPECT_EQ(part<QPushButton>(form, "BitBtnNo")->text(), QStringLiteral("No"));
    EXPECT_EQ(part<QPushButton>(form, "BitBtnYes")->geometry(), QRect(96, 7, 150, 50));
    EXPECT_EQ(part<QPushButton>(form, "BitBtnNo")->geometry().left(), 272);
    EXPECT_FALSE(form.Yes());

    DialogScript script([&](QDialog &) {
        EXPECT_EQ(form.focusWidget(), part<QPushButton>(form, "BitBtnYes"));
        return int(QDialog::Rejected);
    });
    form.ShowConfirm(QStringLiteral("Are you sure?"));
}

TEST_P(FormMsgConfirmAnswers, Answer)
{
    const AnswerCase &answer = GetParam();
    Office::TFormMsgConfirm form;
    DialogScript script([&](QDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        answer.act(form);
        return dialog.result();
    });
    EXPECT_EQ(form.ShowConfirm(QStringLiteral("Are you sure you want to close back office?")), answer.expectedYes);
    EXPECT_EQ(part<QTextEdit>(form, "MemoMsg")->toPlainText(), QStringLiteral("Are you sure you want to close back office?"));
}

INSTANTIATE_TEST_SUITE_P(Ways, FormMsgConfirmAnswers, ::testing::ValuesIn(answerCases),
                         [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });
