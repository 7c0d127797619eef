#include "platform/messages/messages.h"
#include "platform/messages/messageicon.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace {

// Plain Qt message boxes, for programs that install no presenter of their own.
class MessageBoxPresenter : public MessagePresenter
{
public:
    void show(const MessageRequest &request) override
    {
        QMessageBox box(messageBoxIcon(request.kind), captionFor(request), request.text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    bool confirm(const MessageRequest &request) override
    {
        QMessageBox box(QMessageBox::Question, captionFor(request), request.text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        // A slip of the Enter or Escape key must never say Yes.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

private:
    static QString captionFor(const MessageRequest &request)
    {
        return request.caption.isEmpty() ? Messages::applicationTitle() : request.caption;
    }
};

MessageBoxPresenter &defaultPresenter()
{
    static MessageBoxPresenter presenter;
    return presenter;
}

MessagePresenter *installedPresenter = nullptr;
QString title;
Dialogs::Handler dialogHandler;

} // namespace

QMessageBox::Icon messageBoxIcon(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}

QString Messages::applicationTitle()
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void Messages::setApplicationTitle(const QString &applicationTitle)
{
    title = applicationTitle;
}

void Messages::show(const QString &text, const QString &caption, MessageKind kind)
{
    presenter().show({kind, caption, text});
}

bool Messages::confirm(const QString &text, const QString &caption)
{
    return presenter().confirm({MessageKind::Confirmation, caption, text});
}

MessagePresenter &Messages::presenter()
{
    return installedPresenter ? *installedPresenter : defaultPresenter();
}

void Messages::setPresenter(MessagePresenter *presenter)
{
    installedPresenter = presenter;
}

int Dialogs::exec(QDialog &dialog)
{
    if (!dialogHandler)
        return dialog.exec();
    // Copied: the handler may replace the installed one while it runs.
    const Handler handler = dialogHandler;
    if (!dialog.isVisible())
        dialog.show();
    const int result = handler(dialog);
    if (dialog.isVisible())
        dialog.done(result);
    return result;
}

void Dialogs::setHandler(Handler handler)
{
    dialogHandler = std::move(handler);
}

bool Dialogs::hasHandler()
{
    return static_cast<bool>(dialogHandler);
}

Dialogs::Handler Dialogs::handler()
{
    return dialogHandler;
}

ScriptedMessages::ScriptedMessages(bool defaultAnswer)
    : m_defaultAnswer(defaultAnswer)
    , m_previous(&Messages::presenter())
    , m_previousDialogHandler(Dialogs::handler())
{
    Messages::setPresenter(this);
    Dialogs::setHandler([this](QDialog &dialog) { return execScripted(dialog); });
}

ScriptedMessages::~ScriptedMessages()
{
    Messages::setPresenter(m_previous);
    Dialogs::setHandler(m_previousDialogHandler);
}

void ScriptedMessages::answerNext(bool yes)
{
    m_answers.append(yes);
}

void ScriptedMessages::handleNextDialog(Dialogs::Handler handler)
{
    m_dialogHandlers.append(std::move(handler));
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const MessageRequest &request : m_requests)
        result.append(request.text);
    return result;
}

bool ScriptedMessages::sawText(const QString &text) const
{
    for (const MessageRequest &request : m_requests) {
        if (request.text.contains(text))
            return true;
    }
    return false;
}

void ScriptedMessages::show(const MessageRequest &request)
{
    m_requests.append(request);
}

bool ScriptedMessages::confirm(const MessageRequest &request)
{
    m_requests.append(request);
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
}

int ScriptedMessages::execScripted(QDialog &dialog)
{
    m_dialogsAsked.append(QString::fromLatin1(dialog.metaObject()->className()));
    if (m_dialogHandlers.isEmpty()) {
        // Nobody scripted this dialog: it is cancelled, as a person pressing Escape would.
        ++m_unscriptedDialogs;
        return QDialog::Rejected;
    }
    // Taken off the queue first: the handler may open a further dialog that uses the next one.
    const Dialogs::Handler handler = m_dialogHandlers.takeFirst();
    return handler(dialog);
}
