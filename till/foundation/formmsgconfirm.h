#pragma once

#include <QDialog>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QTextEdit;

// The till's touch Yes/No question, shown through TDMHWS::ShowConfirm. The back office has a
// confirmation box of the same name (linked into POS with the busy window), hence the
// namespace. Escape answers No; Enter answers nothing; any way of closing other than Yes
// answers No.
namespace Till {

class TFormMsgConfirm : public QDialog
{
    Q_OBJECT

public:
    explicit TFormMsgConfirm(QWidget *parent = nullptr);

    // Shows the question modally (through the modal-form seam) and returns Answer.
    bool Execute(const QString &text);

    void SpeedButtonYesClick();
    void SpeedButtonNoClick();
    bool FormKeyDown(QKeyEvent *event);  // true when the key was taken

    bool Answer = false;

    QLabel *Panel1 = nullptr;
    QTextEdit *MemoMsg = nullptr;
    QWidget *Panel2 = nullptr;
    QAbstractButton *SpeedButtonYes = nullptr;
    QAbstractButton *SpeedButtonNo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace Till
