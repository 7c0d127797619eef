#pragma once

#include <QDialog>

class QLineEdit;

// "Barcodes Quantity:": the number of tickets for one queue row, up to eight digits.
class TFormQty : public QDialog
{
    Q_OBJECT

public:
    explicit TFormQty(QWidget *parent = nullptr);

    // The edit's whole number (0 when empty).
    qint64 Quantity() const;

    QLineEdit *Edit1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow: the text selected
};
