#include "office/framework/nameidcombobox.h"

#include "core/nameid.h"

#include <QStylePainter>

namespace {

// The name part of a NAME=ID item; an item without "=" (a plain choice) shows whole.
QString shownText(const QString &item)
{
    return item.contains(u'=') ? NameIdItem::parse(item).name : item;
}

} // namespace

QString NameOnlyDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return shownText(value.toString());
}

NameIdComboBox::NameIdComboBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new NameOnlyDelegate(this));
}

QString NameIdComboBox::ShownText() const
{
    return shownText(currentText());
}

void NameIdComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shownText(option.currentText);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
