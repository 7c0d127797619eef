#include "common/dialogs/messageformpresenter.h"

#include "common/dialogs/formmsg.h"
#include "common/dialogs/formmsgconfirm.h"
#include "testsupport/formparts.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Records each dialog that the presenter runs and answers it through the given action.
class DialogRecorder
{
public:
    explicit DialogRecorder(std::function<int(QDialog &)> answer = {})
        : m_previous(Dialogs::handler()), m_answer(std::move(answer))
    {
        Dialogs::setHandler([this](QDialog &dialog) {
            classes.append(QString::fromLatin1(dialog.metaObject()->className()));
            if (auto *msg = qobject_cast<TFormMsg *>(&dialog))
                texts.append(part<QTextEdit>(*msg, "MemoMsg")->toPlainText());
            else if (auto *confirm = qobject_cast<Office::TFormMsgConfirm *>(&dialog))
                texts.append(part<QTextEdit>(*confirm, "MemoMsg")->toPlainText());
            else if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
                texts.append(box->text());
                captions.append(box->windowTitle());
                icons.append(box->icon());
            }
            return m_answer ? m_answer(dialog) : int(QDialog::Accepted);
        });
    }
    ~DialogRecorder() { Dialogs::setHandler(m_previous); }

    QStringList classes;
    QStringList texts;
    QStringList captions;
    QList<QMessageBox::Icon> icons;

private:
    Dialogs::Handler m_previous;
    std::function<int(QDialog &)> m_answer;
};

} // namespace

TEST(MessageFormPresenter, InstallsItselfAndRestoresThePreviousPresenter)
{
    MessagePresenter *before = &Messages::presenter();
    {
        MessageFormPresenter presenter;
        EXPECT_EQ(&Messages::presenter(), &presenter);
    }
    EXPECT_EQ(&Messages::presenter(), before);
}

TEST(MessageFormPresenter, UncaptionedMessageShowsInTheMessageForm)
{
    MessageFormPresenter presenter;
    DialogRecorder recorder;
    Messages::show(QStringLiteral("Unable to connect to remote database."));
    EXPECT_EQ(recorder.classes, QStringList{QStringLiteral("TFormMsg")});
    EXPECT_EQ(recorder.texts, QStringList{QStringLiteral("Unable to connect to remote database.")});
}

TEST(MessageFormPresenter, CaptionedMessageIsASystemBoxWithThatCaptionAndIcon)
{
    MessageFormPresenter presenter;
    DialogRecorder recorder;
    Messages::show(QStringLiteral("Error: There are no settings available."), QStringLiteral("Brisko Back Office"),
                   MessageKind::Error);
    EXPECT_EQ(recorder.classes, QStringList{QStringLiteral("QMessageBox")});
    EXPECT_EQ(recorder.captions, QStringList{QStringLiteral("Brisko Back Office")});
    EXPECT_EQ(recorder.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
}

TEST(MessageFormPresenter, ConfirmationAnswersWhatThePersonPressed)
{
    MessageFormPresenter presenter;
    {
        DialogRecorder yes([](QDialog &dialog) {
            QTest::mouseClick(part<QPushButton>(static_cast<Office::TFormMsgConfirm &>(dialog), "BitBtnYes"), Qt::LeftButton);
            return dialog.result();
        });
        EXPECT_TRUE(Messages::confirm(QStringLiteral("Are you sure you want to enter training mode?")));
        EXPECT_EQ(yes.classes, QStringList{QStringLiteral("Office::TFormMsgConfirm")});
    }
    {
        DialogRecorder escape([](QDialog &dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        EXPECT_FALSE(Messages::confirm(QStringLiteral("Are you sure you want to enter training mode?")));
    }
}
