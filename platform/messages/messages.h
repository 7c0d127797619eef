#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

enum class MessageKind { Information, Warning, Error, Confirmation };

// One modal message or yes/no question of the system.
struct MessageRequest
{
    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text;
};

// Shows messages and asks questions. The default shows Qt message boxes; the till and the
// back office install presenters that show their own message forms; tests install a
// ScriptedMessages that records every request and answers from a script.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual void show(const MessageRequest &request) = 0;
    virtual bool confirm(const MessageRequest &request) = 0;  // true = Yes
};

// The one seam through which every modal message box and confirmation of the system goes.
class Messages
{
public:
    static void show(const QString &text, const QString &caption = QString(),
                     MessageKind kind = MessageKind::Information);
    static bool confirm(const QString &text, const QString &caption = QString());

    // The program's title towards the user ("GLIMRA"), the caption of a message without one;
    // the program's name until set. Kept here rather than as Qt's application display name,
    // which the window system would append to every window title.
    static QString applicationTitle();
    static void setApplicationTitle(const QString &title);

    static MessagePresenter &presenter();
    // Installs a presenter (not owned) in place of the current one; nullptr restores the default.
    static void setPresenter(MessagePresenter *presenter);
};

// Modal forms (keypads, touch lists, logins, search dialogs) are shown through this seam too:
// production code calls Dialogs::exec(dialog) in place of dialog.exec(). A test installs a
// handler that receives the dialog, fills or clicks it as a person would and returns the result
// code, so the calling logic runs without anybody at the screen. While a handler runs the dialog
// is shown (not modal), so its show-time set-up has run; a dialog the handler left open is
// closed with the handler's result.
class Dialogs
{
public:
    using Handler = std::function<int(QDialog &)>;
    static int exec(QDialog &dialog);
    static void setHandler(Handler handler);  // empty handler: real exec()
    static bool hasHandler();
    static Handler handler();
};

// Test presenter: installs itself while alive, records every request in order and answers
// confirmations from a queue (an empty queue answers the default given at construction).
// Also scripts modal dialogs: queued dialog handlers are used one per Dialogs::exec call; a
// dialog with no handler queued is rejected. Every dialog asked for is recorded by class name.
// The previous presenter and dialog handler are restored on destruction.
class ScriptedMessages : public MessagePresenter
{
public:
    explicit ScriptedMessages(bool defaultAnswer = false);
    ~ScriptedMessages() override;

    void answerNext(bool yes);
    void handleNextDialog(Dialogs::Handler handler);

    const QList<MessageRequest> &requests() const { return m_requests; }
    QStringList texts() const;
    bool sawText(const QString &text) const;  // any request whose text equals or contains text
    void clear() { m_requests.clear(); }

    // Class names of the dialogs run through Dialogs::exec, in order, scripted or not.
    const QStringList &dialogsAsked() const { return m_dialogsAsked; }
    int unscriptedDialogs() const { return m_unscriptedDialogs; }

    void show(const MessageRequest &request) override;
    bool confirm(const MessageRequest &request) override;

private:
    bool m_defaultAnswer;
    QList<MessageRequest> m_requests;
    QList<bool> m_answers;
    QList<Dialogs::Handler> m_dialogHandlers;
    QStringList m_dialogsAsked;
    int m_unscriptedDialogs = 0;
    MessagePresenter *m_previous = nullptr;
    Dialogs::Handler m_previousDialogHandler;

    int execScripted(QDialog &dialog);
};
