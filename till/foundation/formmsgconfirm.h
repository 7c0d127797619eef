#pragma once

#include "common/forms/keypreview.h"

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QTextEdit;

// The till's touch Yes/No question, shown through TDMHWS::ShowConfirm. The back office has a
// confirmation box of the same name (linked into POS with the busy window), hence the
// namespace. Escape answers No; Enter answers nothing; any way of closing other than Yes
// answers No.
namespace Till {

class TFormMsgConfirm : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TFormMsgConfirm(QWidget *parent = nullptr);

    // Shows the question modally (through the modal-form seam) and returns Answer.
    bool Execute(const QString &text);

    void SpeedButtonYesClick();
    void SpeedButtonNoClick();
    bool FormKeyDown(QKeyEvent *event) override;  // true when the key was taken

    bool Answer = false;

private:
    QLabel *Panel1 = nullptr;
    QTextEdit *MemoMsg = nullptr;
    QWidget *Panel2 = nullptr;
    QAbstractButton *SpeedButtonYes = nullptr;
    QAbstractButton *SpeedButtonNo = nullptr;
};

} // namespace Till
