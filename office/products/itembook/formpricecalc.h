#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Price Calculator": proposes a retail price from the cost price and a multiplier (retail
// divided by cost), exactly (PriceMath). The caller fills the cost, VAT rate and retail edits
// and, after OK, takes the retail edit's text.
class TFormPriceCalc : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPriceCalc(QWidget *parent = nullptr);

    // Prepare, then modal; true for OK.
    bool Execute();
    void Prepare();
    void CalcMultiplier();
    void CalcRetail();
    void EditMarkupExit();

    QLineEdit *EditCostPrice = nullptr;
    QLineEdit *EditVatRate = nullptr;
    QLineEdit *EditMarkup = nullptr;
    QLineEdit *EditRetailPrice = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
