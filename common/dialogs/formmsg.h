#pragma once

#include "common/forms/keypreview.h"

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QTextEdit;

// The modal message box: a title panel ("Message"), the text read-only and centred, and one
// OK button. Escape acts as OK, Enter presses OK. The back office uses the desk layout with a
// captioned OK button; the till uses the touch layout (taller, a large picture button that
// never takes the focus).
class TFormMsg : public KeyPreviewDialog
{
    Q_OBJECT

public:
    enum class Layout { Desk, Touch };

    explicit TFormMsg(QWidget *parent = nullptr, Layout layout = Layout::Desk);

    // Shows the text modally (through the modal-form seam) and returns the modal result.
    int ShowMsg(const QString &text);
    // The title panel's text; "Message" unless the caller sets another.
    void SetTitle(const QString &title);

    void BitBtnOKClick();
    bool FormKeyDown(QKeyEvent *event) override;  // true when the key was acted on

private:
    QLabel *Panel1 = nullptr;
    QTextEdit *MemoMsg = nullptr;
    QWidget *Panel2 = nullptr;
    QAbstractButton *OKButton = nullptr;  // BitBtnOK (desk) or ButtonOK (touch)
};
