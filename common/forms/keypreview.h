#pragma once

#include <QDialog>
#include <QObject>

#include <functional>

class QKeyEvent;

// A form that sees every key pressed anywhere in it before the control with the focus does (the
// old forms' KeyPreview): the handler answers true when the form took the key, which the
// control then never sees. Keys of another window (a message box over the form) are not the
// form's. A key the form does not take goes on to the control; should the control pass it up,
// the handler sees it again on its way, so a key it does not take must change nothing.
class KeyPreview : public QObject
{
public:
    using Handler = std::function<bool(QKeyEvent *event)>;

    // Owned by the form.
    KeyPreview(QWidget *form, Handler handler);
    ~KeyPreview() override;

    // Escape closes the form from any control: nothing asked, nothing saved.
    static void closeOnEscape(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    Handler m_handler;
};

// The base of a dialog whose keys work whichever control has the focus: FormKeyDown sees every
// key first, as KeyPreview tells.
class KeyPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KeyPreviewDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected:
    // True when the form took the key.
    virtual bool FormKeyDown(QKeyEvent *event) = 0;

    // For a touch form that closes through its own keys only: Escape does nothing.
    static bool IgnoreEscape(QKeyEvent *event);
};
