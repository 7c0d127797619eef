#pragma once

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
