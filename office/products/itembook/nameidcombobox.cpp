#include "office/products/itembook/nameidcombobox.h"

#include "core/nameid.h"

#include <QStylePainter>

QString NameOnlyDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return NameIdItem::parse(value.toString()).name;
}

NameIdComboBox::NameIdComboBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new NameOnlyDelegate(this));
}

void NameIdComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = NameIdItem::parse(option.currentText).name;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
