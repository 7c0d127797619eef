#pragma once

#include <QDialog>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;

// The paper-money number dialog: the serial of a credit note or gift voucher, typed or scanned.
// Made once when the till starts and shown again for each note. Yes takes the number (also an
// empty one, which the back office then does not recognise); No and Close give up.
class TFormPaperMoney : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPaperMoney(QWidget *parent = nullptr);

    // Shows the dialog titled title ("Credit Note" or "Gift Voucher"); the number when accepted.
    std::optional<QString> Execute(const QString &title);

    void FormShow();
    void EditNoKeyPress(int key);
    void ButtonYesClick();
    void ButtonNoClick();
    void ButtonCloseClick() { ButtonNoClick(); }

    bool Accepted = false;

public slots:
    void reject() override { ButtonNoClick(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *PanelTop = nullptr;
    QLineEdit *EditNo = nullptr;
    QAbstractButton *ButtonYes = nullptr;
    QAbstractButton *ButtonNo = nullptr;
    QAbstractButton *ButtonClose = nullptr;
};
