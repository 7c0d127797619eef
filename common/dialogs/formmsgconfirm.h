#pragma once

#include "common/forms/keypreview.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTextEdit;

namespace Office {

// The back office's modal Yes/No box. Yes has the focus when it shows; Enter presses Yes
// unless No has the focus; Escape, No and any other way of closing answer No.
class TFormMsgConfirm : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TFormMsgConfirm(QWidget *parent = nullptr);

    // Shows the question modally (through the modal-form seam); true when Yes was pressed.
    bool ShowConfirm(const QString &text);

    void BitBtnYesClick();
    void BitBtnNoClick();
    bool FormKeyDown(QKeyEvent *event) override;  // true when the key was acted on

    bool Yes() const { return m_yes; }

protected:
    void showEvent(QShowEvent *event) override;  // FormShow: focus on Yes

private:
    QLabel *Panel1 = nullptr;
    QTextEdit *MemoMsg = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *BitBtnYes = nullptr;
    QPushButton *BitBtnNo = nullptr;
    bool m_yes = false;
};

} // namespace Office
