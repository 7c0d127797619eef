#pragma once

#include "core/money.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

// "Price Calculator": proposes a retail price from the cost price and a multiplier (retail
// divided by cost), exactly (PriceMath). The caller fills the cost, VAT rate and retail edits
// and, after OK, takes the retail edit's text. The retail price has the focus (shown yellow, its
// text selected): the user came to type a price. The retail price is worked out again only
// when the multiplier was changed, so OK with nothing changed gives back the price given; a
// figure that does not fit a price is refused, never cut.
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
    // Whether the retail price may be taken: false (the reason shown) when it is no price.
    bool RetailAccepted();
    // The multiplier typed is a number the cost can be multiplied by, or it was not changed;
    // otherwise the user is told and the dialog stays.
    bool MarkupAccepted();
    // Digits with at most one point, blanks around allowed: the multiplier; nothing otherwise.
    static std::optional<Money> multiplier(const QString &text);

    QLineEdit *EditCostPrice = nullptr;
    QLineEdit *EditVatRate = nullptr;
    QLineEdit *EditMarkup = nullptr;
    QLineEdit *EditRetailPrice = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_shownMultiplier;  // the multiplier of the retail price shown
};
