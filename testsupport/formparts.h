#pragma once

#include <QAbstractButton>
#include <QListWidget>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// A form's control found by its object name, as a test reaches a form whose controls are its
// own: part<QTextEdit>(form, "MemoMsg"). A missing control fails the test.
template <class Widget>
Widget *part(const QObject &form, const QString &objectName)
{
    auto *widget = form.findChild<Widget *>(objectName);
    if (!widget)
        ADD_FAILURE() << "no control " << objectName.toStdString() << " in " << form.objectName().toStdString();
    return widget;
}

// A touch keypad's digit key by its tag, as the till's keypads name them: ButtonPad0 ...
// ButtonPad9, and tag 10 for ButtonPad00.
inline QAbstractButton *padKey(const QObject &form, int tag)
{
    return part<QAbstractButton>(form, tag == 10 ? QStringLiteral("ButtonPad00") : QStringLiteral("ButtonPad%1").arg(tag));
}

// The text a list shows for a row, as its delegate draws it: a list of NAME=ID items that shows
// names only gives the name.
inline QString shownText(const QListWidget *list, int row)
{
    const QVariant value = list->item(row)->data(Qt::DisplayRole);
    if (auto *delegate = qobject_cast<QStyledItemDelegate *>(list->itemDelegate()))
        return delegate->displayText(value, QLocale());
    return value.toString();
}
