#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

// "Barcodes Quantity:": the number of tickets for one queue row, up to eight digits. The edit
// takes what is typed as it is; OK refuses anything else with Refusal() and the dialog stays.
class TFormQty : public QDialog
{
    Q_OBJECT

public:
    explicit TFormQty(QWidget *parent = nullptr);

    static constexpr qint64 MaxQuantity = 99999999;
    // The edit's whole number from 0 to MaxQuantity (0 when empty); nothing when it is none.
    std::optional<qint64> Quantity() const;
    static QString Refusal();

    void accept() override;

    QLineEdit *Edit1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow: the text selected
};
