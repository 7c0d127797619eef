#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// "Print Options:": print every product or only the product shown. Made for one print.
class TFormOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFormOptions(QWidget *parent = nullptr);

    bool AllProducts() const;

    QRadioButton *RadioAllProducts = nullptr;
    QRadioButton *RadioThisProduct = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;
};
