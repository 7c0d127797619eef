/*
 * Checks messages and dialogs in two ways. The scripted tests put a ScriptedMessages object in
 * place of the current presenter and dialog handler, call the ordinary Messages and Dialogs
 * functions, and then look at the answers and the recorded requests. The default presenter tests
 * open real message boxes and operate them from a timer that has to be started before the blocking
 * call. Presenter, dialog handler and application title are shared by the whole process, so a test
 * has to leave them as it found them, by scope or by an explicit reset.
 */
#include "platform/messages/messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// A small form like the till's keypads: a value, OK and Cancel, and OK refused while empty.
class QuantityDialog : public QDialog
{
public:
    // The widgets have the dialog as parent, which deletes them, so the public pointers are valid
    // just as long as the dialog is.
    QuantityDialog()
    {
        auto *layout = new QVBoxLayout(this);
        EditQuantity = new QLineEdit(this);
        ButtonOK = new QPushButton(QStringLiteral("OK"), this);
        ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
        layout->addWidget(EditQuantity);
        layout->addWidget(ButtonOK);
        layout->addWidget(ButtonCancel);
        // accept is virtual, so this connection reaches the override below and a click on OK goes
        // through the check for an empty field.
        connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
        connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    // With an empty field nothing happens at all: no result is set, no signal is sent and the
    // dialog stays visible.
    void accept() override
    {
        if (!EditQuantity->text().isEmpty())
            QDialog::accept();
    }

    QLineEdit *EditQuantity;
    QPushButton *ButtonOK;
    QPushButton *ButtonCancel;

protected:
    void showEvent(QShowEvent *event) override
    {
        // Each show overwrites the field, so a value put in before the dialog is shown would be
        // lost. The tests use this to prove that a handler runs after the show.
        EditQuantity->setText(QStringLiteral("1"));  // show-time set-up, as forms do on show
        QDialog::showEvent(event);
    }
};

// What a caller does with the dialog: the quantity entered, or 0 when cancelled.
int askQuantity()
{
    QuantityDialog dialog;
    // The dialog is a local object and outlives exec, so its field can still be read after it has
    // closed. Text that is not a number also gives 0.
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return 0;
    return dialog.EditQuantity->text().toInt();
}

TEST(ScriptedMessages, AnswersConfirmationsFromTheQueueThenTheDefault)
{
    struct Case
    {
        bool defaultAnswer;
        QList<bool> queued;
        QList<bool> expected;
    };
    // The last row queues No then Yes with Yes as default: the first two questions use up the
    // queue and the third gets the default, giving No, Yes, Yes.
    const QList<Case> cases = {
        {false, {}, {false, false}},
        {true, {}, {true, true}},
        {false, {true}, {true, false}},
        {true, {false, true}, {false, true, true}},
    };
    for (const Case &c : cases) {
        // A new script for each row keeps queued answers from reaching the next one.
        ScriptedMessages script(c.defaultAnswer);
        for (bool answer : c.queued)
            script.answerNext(answer);
        QList<bool> answers;
        // In each row expected is longer than queued, so at least one question goes past the end
        // of the queue.
        for (qsizetype i = 0; i < c.expected.size(); ++i)
            answers.append(Messages::confirm(QStringLiteral("Delete?")));
        EXPECT_EQ(answers, c.expected);
    }
}

TEST(ScriptedMessages, RecordsEveryRequestInOrder)
{
    ScriptedMessages script;
    Messages::show(QStringLiteral("Saved."));
    Messages::show(QStringLiteral("Price is missing"), QStringLiteral("Itembook"), MessageKind::Warning);
    // The answer is ignored here; what counts is that a question is recorded in the same list as
    // the messages, with the kind Confirmation although the caller names none.
    Messages::confirm(QStringLiteral("Delete this supplier?"), QStringLiteral("Suppliers"));
    Messages::show(QStringLiteral("Connection failed"), QString(), MessageKind::Error);

    // Stops the test on a wrong count, because the indexes below would otherwise run past the end
    // of the list.
    ASSERT_EQ(script.requests().size(), 4);
    EXPECT_EQ(script.texts(), (QStringList{"Saved.", "Price is missing", "Delete this supplier?", "Connection failed"}));
    EXPECT_EQ(script.requests()[0].kind, MessageKind::Information);
    EXPECT_EQ(script.requests()[1].kind, MessageKind::Warning);
    EXPECT_EQ(script.requests()[1].caption, QStringLiteral("Itembook"));
    EXPECT_EQ(script.requests()[2].kind, MessageKind::Confirmation);
    EXPECT_EQ(script.requests()[3].kind, MessageKind::Error);
    // Part of a text is enough: "supplier" is found inside "Delete this supplier?".
    EXPECT_TRUE(script.sawText(QStringLiteral("supplier")));
    EXPECT_FALSE(script.sawText(QStringLiteral("customer")));

    script.clear();
    EXPECT_TRUE(script.requests().isEmpty());
}

TEST(ScriptedMessages, RestoresThePreviousPresenterAndDialogHandler)
{
    // Kept as an address, so the check at the end proves that the very same object is back and not
    // just an equal one.
    MessagePresenter *original = &Messages::presenter();
    EXPECT_FALSE(Dialogs::hasHandler());
    {
        ScriptedMessages outer;
        {
            // While two scripts are alive the newer one gets the messages. Its end must bring back
            // outer, not the presenter from before both.
            ScriptedMessages inner;
            Messages::show(QStringLiteral("to inner"));
            EXPECT_EQ(inner.texts(), QStringList{QStringLiteral("to inner")});
        }
        Messages::show(QStringLiteral("to outer"));
        EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("to outer")});
        // No dialog handler was queued, so the dialog is rejected, askQuantity returns 0 and outer
        // counts it as unscripted.
        EXPECT_EQ(askQuantity(), 0);
        EXPECT_EQ(outer.unscriptedDialogs(), 1);
    }
    EXPECT_EQ(&Messages::presenter(), original);
    EXPECT_FALSE(Dialogs::hasHandler());
}

TEST(ScriptedMessages, DialogHandlerFillsAndConfirmsARealDialog)
{
    ScriptedMessages script;
    bool sawSetUp = false;
    // The handler runs inside askQuantity, while the locals it captures by reference are still
    // alive. The cast to QuantityDialog holds because askQuantity opens no other type.
    script.handleNextDialog([&](QDialog &dialog) {
        auto &form = static_cast<QuantityDialog &>(dialog);
        sawSetUp = dialog.isVisible() && form.EditQuantity->text() == QStringLiteral("1");
        form.EditQuantity->setText(QStringLiteral("12"));
        // click runs accept before it returns, so the result read on the next line is already
        // Accepted.
        form.ButtonOK->click();
        return dialog.result();
    });
    EXPECT_EQ(askQuantity(), 12);
    EXPECT_TRUE(sawSetUp);
    // QuantityDialog does not use Q_OBJECT, so its Qt meta-object still carries the class name
    // QDialog.
    EXPECT_EQ(script.dialogsAsked(), QStringList{QStringLiteral("QDialog")});
    EXPECT_EQ(script.unscriptedDialogs(), 0);
}

TEST(ScriptedMessages, DialogsAreScriptedOnePerCall)
{
    ScriptedMessages script;
    script.handleNextDialog([](QDialog &dialog) {
        static_cast<QuantityDialog &>(dialog).ButtonCancel->click();
        return dialog.result();
    });
    script.handleNextDialog([](QDialog &dialog) {
        auto &form = static_cast<QuantityDialog &>(dialog);
        // Clearing the field first makes the override of accept refuse the click.
        form.EditQuantity->clear();
        form.ButtonOK->click();  // refused: the dialog stays open
        const bool stillOpen = dialog.isVisible();
        // The value carries the finding out of the handler: 3 when the dialog was still open after
        // the refused click, 99 when it had closed, which would fail the check below.
        form.EditQuantity->setText(stillOpen ? QStringLiteral("3") : QStringLiteral("99"));
        form.ButtonOK->click();
        return dialog.result();
    });
    EXPECT_EQ(askQuantity(), 0);
    EXPECT_EQ(askQuantity(), 3);
    EXPECT_EQ(askQuantity(), 0);  // nothing queued: rejected
    EXPECT_EQ(script.dialogsAsked().size(), 3);
    EXPECT_EQ(script.unscriptedDialogs(), 1);
}

TEST(ScriptedMessages, AHandlerMayOpenAFurtherDialog)
{
    ScriptedMessages script;
    int inner = -1;
    // This handler opens a second dialog while the first is still being executed. The nested call
    // has to be served by the next handler in the queue and not by this one again.
    script.handleNextDialog([&](QDialog &) {
        inner = askQuantity();
        return int(QDialog::Accepted);
    });
    script.handleNextDialog([](QDialog &dialog) {
        // No button is clicked here; the returned Accepted alone ends the dialog, and askQuantity
        // then reads the 5.
        static_cast<QuantityDialog &>(dialog).EditQuantity->setText(QStringLiteral("5"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(askQuantity(), 1);  // the outer dialog keeps its shown value
    EXPECT_EQ(inner, 5);
}

TEST(Dialogs, HandlerResultClosesADialogLeftOpen)
{
    // Set directly, without a script whose end would restore it, so the test has to clear the
    // handler itself. The checks in between are EXPECT and not ASSERT, so a failure still reaches
    // that clearing.
    Dialogs::setHandler([](QDialog &) { return int(QDialog::Accepted); });
    QuantityDialog dialog;
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    EXPECT_EQ(Dialogs::exec(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Exactly one signal: closing the dialog with the handler's result must not announce the
    // acceptance twice.
    EXPECT_EQ(accepted.count(), 1);
    Dialogs::setHandler({});
    EXPECT_FALSE(Dialogs::hasHandler());
}

// Runs check on the message box once it is up, from inside its modal loop.
void whenMessageBoxShows(std::function<void(QMessageBox &)> check)
{
    // Allocated on the heap because this function returns before the box exists. The timer fires
    // once the modal loop of the box runs, so call this before the blocking call, and let check
    // close the box or that call never returns.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before check runs, so check is called once. deleteLater puts off the deletion
        // because the timer's own lambda, with its captured check, is still running.
        poll->stop();
        poll->deleteLater();
        check(*box);
    });
    poll->start(10);
}

TEST(DefaultPresenter, TheApplicationTitleCaptionsAMessageWithoutOneAndNoWindowTitle)
{
    // Name and title differ on purpose, so the caption shows which of the two was used. Qt returns
    // the application name as display name while none is set, hence the check for "Backwing"
    // below.
    QCoreApplication::setApplicationName(QStringLiteral("Backwing"));
    Messages::setApplicationTitle(QStringLiteral("GLIMRA"));
    QString caption;
    whenMessageBoxShows([&](QMessageBox &box) {
        caption = box.windowTitle();
        box.button(QMessageBox::Ok)->click();
    });
    Messages::show(QStringLiteral("Saved"));
    // Clears the title for the tests that follow; applicationTitle then falls back to the
    // application name.
    Messages::setApplicationTitle(QString());
    EXPECT_EQ(caption, QStringLiteral("GLIMRA"));
    // Qt's display name, which the window system would append to every window title (and so
    // to every message box caption: "Saved - GLIMRA"), stays unset.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Backwing"));
    EXPECT_EQ(Messages::applicationTitle(), QStringLiteral("Backwing"));
}

TEST(DefaultPresenter, ConfirmationIsAYesNoQuestionThatDefaultsToNo)
{
    QCoreApplication::setApplicationName(QStringLiteral("Itembook"));
    QString caption;
    bool noIsDefault = false;
    whenMessageBoxShows([&](QMessageBox &box) {
        caption = box.windowTitle();
        noIsDefault = box.defaultButton() == box.button(QMessageBox::No) && box.icon() == QMessageBox::Question;
        // Escape selects No in a box with Yes and No, so closing the question without choosing
        // counts as a refusal.
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_FALSE(Messages::confirm(QStringLiteral("Delete this supplier?")));
    EXPECT_EQ(caption, QStringLiteral("Itembook"));
    EXPECT_TRUE(noIsDefault);

    // The first poll has stopped and deleted itself, so the second box needs a new one.
    whenMessageBoxShows([](QMessageBox &box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(Messages::confirm(QStringLiteral("Delete this supplier?"), QStringLiteral("Suppliers")));
}

TEST(DefaultPresenter, ShowsTheKindAndCaptionGiven)
{
    struct Case
    {
        MessageKind kind;
        QMessageBox::Icon icon;
    };
    const QList<Case> cases = {
        {MessageKind::Information, QMessageBox::Information},
        {MessageKind::Warning, QMessageBox::Warning},
        {MessageKind::Error, QMessageBox::Critical},
    };
    for (const Case &c : cases) {
        // Starts as NoIcon, a value no row expects, so a box that was never examined fails the
        // comparison.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        whenMessageBoxShows([&](QMessageBox &box) {
            icon = box.icon();
            caption = box.windowTitle();
            text = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        Messages::show(QStringLiteral("Stock updated"), QStringLiteral("Intakebay"), c.kind);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(caption, QStringLiteral("Intakebay"));
        EXPECT_EQ(text, QStringLiteral("Stock updated"));
    }
}

} // namespace
