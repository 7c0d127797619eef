#include "till/foundation/tillmessagepresenter.h"

#include "common/dialogs/formmsg.h"
#include "testsupport/formparts.h"
#include "till/foundation/formmsgconfirm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>

namespace {

// Installs the till's presenter and hands every modal form it opens to script.
class TillPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Dialogs::setHandler([this](QDialog &dialog) {
            seen.append(dialog.metaObject()->className());
            return script(dialog);
        });
    }
    void TearDown() override { Dialogs::setHandler({}); }

    TillMessagePresenter presenter;
    QStringList seen;
    std::function<int(QDialog &)> script = [](QDialog &) { return 0; };
};

TEST_F(TillPresenterTest, MessageShowsInTheTouchFormUnderItsCaption)
{
    script = [](QDialog &dialog) {
        auto &form = static_cast<TFormMsg &>(dialog);
        EXPECT_EQ(part<QLabel>(form, "Panel1")->text(), "Warning");
        EXPECT_EQ(part<QTextEdit>(form, "MemoMsg")->toPlainText(), "Card declined");
        EXPECT_EQ(part<QAbstractButton>(form, "ButtonOK")->objectName(), "ButtonOK");  // the touch layout's picture key
        part<QAbstractButton>(form, "ButtonOK")->click();
        return form.result();
    };
    Messages::show("Card declined", "Warning");
    EXPECT_EQ(seen, QStringList({"TFormMsg"}));
}

TEST_F(TillPresenterTest, QuestionShowsInTheTouchConfirmation)
{
    script = [](QDialog &dialog) {
        part<QAbstractButton>(static_cast<Till::TFormMsgConfirm &>(dialog), "SpeedButtonYes")->click();
        return dialog.result();
    };
    EXPECT_TRUE(Messages::confirm("Void the sale?"));
    EXPECT_EQ(seen, QStringList({"Till::TFormMsgConfirm"}));
}

TEST_F(TillPresenterTest, StartUpErrorIsAPlainSystemBoxWithTheProgramCaption)
{
    script = [](QDialog &dialog) {
        auto &box = static_cast<QMessageBox &>(dialog);
        EXPECT_EQ(box.windowTitle(), "/opt/till/POS");
        EXPECT_EQ(box.text(), "Error: No settings available.");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        return int(QMessageBox::Ok);
    };
    Messages::show("Error: No settings available.", "/opt/till/POS", MessageKind::Error);
    EXPECT_EQ(seen, QStringList({"QMessageBox"}));
}

} // namespace
