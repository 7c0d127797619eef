#include "common/dialogs/formmsg.h"

#include "platform/messages/messages.h"
#include "testsupport/formparts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Runs the box's modal show with a handler in place of a person at the screen.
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

} // namespace

TEST(FormMsg, DeskLayoutHasTheTitleTheTextAndADefaultOKButton)
{
    TFormMsg form;
    EXPECT_EQ(part<QLabel>(form, "Panel1")->text(), QStringLiteral("Message"));
    EXPECT_EQ(form.size(), QSize(519, 365)) << "517 x 363 inside a 1-pixel frame";
    EXPECT_EQ(part<QAbstractButton>(form, "BitBtnOK")->objectName(), QStringLiteral("BitBtnOK"));
    EXPECT_EQ(part<QAbstractButton>(form, "BitBtnOK")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(part<QTextEdit>(form, "MemoMsg")->isReadOnly());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(FormMsg, TouchLayoutIsTallerWithAPictureKeyThatTakesNoFocus)
{
    TFormMsg form(nullptr, TFormMsg::Layout::Touch);
    form.SetTitle(QStringLiteral("Warning"));
    EXPECT_EQ(form.size(), QSize(519, 430));
    EXPECT_EQ(part<QWidget>(form, "Panel2")->height(), 95);
    EXPECT_EQ(part<QAbstractButton>(form, "ButtonOK")->objectName(), QStringLiteral("ButtonOK"));
    EXPECT_TRUE(part<QAbstractButton>(form, "ButtonOK")->text().isEmpty());
    EXPECT_FALSE(part<QAbstractButton>(form, "ButtonOK")->icon().isNull());
    EXPECT_EQ(part<QAbstractButton>(form, "ButtonOK")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(part<QLabel>(form, "Panel1")->text(), QStringLiteral("Warning"));
}

TEST(FormMsg, ThreeLineTextShowsAsThreeCentredLines)
{
    TFormMsg form;
    QStringList shown;
    DialogScript script([&](QDialog &) {
        for (QTextBlock block = part<QTextEdit>(form, "MemoMsg")->document()->begin(); block.isValid(); block = block.next()) {
            shown.append(block.text());
            EXPECT_TRUE(block.layout()->textOption().alignment().testFlag(Qt::AlignHCenter));
        }
        return int(QDialog::Accepted);
    });
    form.ShowMsg(QStringLiteral("Could not create directory:\n/data/bologs\nPlease check"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Could not create directory:"), QStringLiteral("/data/bologs"),
                                  QStringLiteral("Please check")}));
}

TEST(FormMsg, ShowMsgReplacesTheEarlierText)
{
    TFormMsg form;
    DialogScript script([](QDialog &) { return int(QDialog::Accepted); });
    form.ShowMsg(QStringLiteral("first"));
    form.ShowMsg(QStringLiteral("second"));
    EXPECT_EQ(part<QTextEdit>(form, "MemoMsg")->toPlainText(), QStringLiteral("second"));
}

class FormMsgKeys : public ::testing::TestWithParam<Qt::Key>
{
};

TEST_P(FormMsgKeys, KeyClosesTheBoxAsOK)
{
    TFormMsg form;
    int result = -1;
    DialogScript script([&](QDialog &dialog) {
        QTest::keyClick(part<QTextEdit>(form, "MemoMsg"), GetParam());  // the form sees the key first
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    result = form.ShowMsg(QStringLiteral("Saved."));
    EXPECT_EQ(result, int(QDialog::Accepted));
}

INSTANTIATE_TEST_SUITE_P(EscapeAndEnter, FormMsgKeys,
                         ::testing::Values(Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter),
                         [](const ::testing::TestParamInfo<Qt::Key> &info) {
                             return std::string(info.param == Qt::Key_Escape ? "Escape"
                                                : info.param == Qt::Key_Return ? "Return"
                                                                               : "Enter");
                         });

TEST(FormMsg, OKClickCloses)
{
    TFormMsg form;
    DialogScript script([&](QDialog &dialog) {
        QTest::mouseClick(part<QAbstractButton>(form, "BitBtnOK"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_EQ(form.ShowMsg(QStringLiteral("Done")), int(QDialog::Accepted));
}
