#include "office/purchasing/buyline/formoptions.h"

#include "office/framework/nameidcombobox.h"

TFormOptions::TFormOptions(const QStringList &suppliers, QWidget *parent)
    : PrintOptionsDialog({QStringLiteral("All Purchase Orders"), QStringLiteral("Only this Purchase Order"),
                          QStringLiteral("Only this Purchase Order and Terms && Conditions")},
                         0, parent)
{
    ComboBoxSuppliers = new NameIdComboBox(this);
    ComboBoxSuppliers->setObjectName(QStringLiteral("ComboBoxSuppliers"));
    ComboBoxSuppliers->addItems(suppliers);
    ComboBoxSuppliers->setCurrentIndex(-1);
    AddBelowChoices(ComboBoxSuppliers);
}
