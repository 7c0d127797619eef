#pragma once

#include "office/purchasing/printoptions.h"

class QComboBox;

// "Print Options:": what to print (all orders, this order, this order with the terms) and,
// for the list of all orders, optionally one supplier (NAME=ID lines, none chosen at first).
class TFormOptions : public PrintOptionsDialog
{
    Q_OBJECT

public:
    explicit TFormOptions(const QStringList &suppliers, QWidget *parent = nullptr);

    QComboBox *ComboBoxSuppliers = nullptr;
};
