#pragma once

#include "office/framework/pickdialogs/formproduct.h"

#include <functional>

// "Edit Order Line": the product's details read-only, the ordered quantity to change (digits
// only, focused when shown) and the line's totals at cost and retail. Made for one use.
class TFormEditOrderLine : public TFormProduct
{
    Q_OBJECT

public:
    explicit TFormEditOrderLine(QWidget *parent = nullptr);

    QLineEdit *EditOrderedQty = nullptr;
    QLineEdit *EditTotalCost = nullptr;
    QLineEdit *EditTotalRetail = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    // Asked on OK: true when the typed quantity is taken. The owner shows its refusal; the window
    // then stays open with the quantity as typed, selected for correction.
    std::function<bool(const QString &quantity)> TakesQuantity;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow: the quantity has the focus

private:
    void BitBtnOKClick();
};
