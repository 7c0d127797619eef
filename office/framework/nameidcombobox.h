#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

// Shows only the name part of NAME=ID items (pick lists of database entries); the items keep their whole text, which the
// framework's ComboSelectedValue and ListSelectedValue read.
class NameOnlyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class NameIdComboBox : public QComboBox
{
public:
    explicit NameIdComboBox(QWidget *parent = nullptr);
    // What the closed box shows: the current item's name.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
