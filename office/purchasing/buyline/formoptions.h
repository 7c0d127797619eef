#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;

// "Print Options:": what to print (all orders, this order, this order with the terms) and,
// for the list of all orders, optionally one supplier (NAME=ID lines, none chosen at first).
class TFormOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFormOptions(const QStringList &suppliers, QWidget *parent = nullptr);

    int Choice() const;  // 0, 1 or 2
    void SetChoice(int index);

    QLabel *PanelTop = nullptr;
    QButtonGroup *RadioGroup1 = nullptr;
    QComboBox *ComboBoxSuppliers = nullptr;
};
