#pragma once

#include <QDialog>
#include <functional>

class QAbstractButton;
class QLabel;

// The receipts dialog, shown once a sale is saved and printed: the cashier may print the
// receipt again, a gift receipt (no prices) or a VAT receipt, each as often as wanted and each
// with its own right, then closes the dialog to start the next sale.
class TFormReceipts : public QDialog
{
    Q_OBJECT

public:
    struct Actions
    {
        // Whether the signed-on cashier holds the right (a refusal shows its own message).
        std::function<bool(const QString &right)> checkSecurity;
        std::function<void()> rePrint;
        std::function<void()> printGift;
        std::function<void()> printVAT;
    };

    explicit TFormReceipts(Actions actions, QWidget *parent = nullptr);

    void Execute();

    void ButtonRePrintClick();
    void ButtonGiftClick();
    void ButtonVATClick();
    void ButtonCloseClick();

public slots:
    // Escape closes the dialog as Close does.
    void reject() override { ButtonCloseClick(); }

private:
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QAbstractButton *ButtonVAT = nullptr;
    QAbstractButton *ButtonGift = nullptr;
    QAbstractButton *ButtonRePrint = nullptr;

    void run(const QString &right, const std::function<void()> &action);

    Actions m_actions;
};
