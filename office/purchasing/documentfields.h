#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

// The header and totals fields the purchasing documents' windows (orders, returns) share.
namespace DocumentFields {

// A bold caption.
QLabel *caption(QWidget *parent, const QString &text);
// An upper-case edit of at most maxLength characters.
QLineEdit *edit(QWidget *parent, const QString &name, int maxLength);
// A date picker in dd/MM/yyyy with a calendar, today at first.
QDateEdit *picker(QWidget *parent, const QString &name);
// A right-aligned bold total in the given text colour.
QLabel *totalPanel(QWidget *parent, const QString &name, const QString &colour);
// dd/MM/yyyy; empty for no date.
QString dateText(const QDate &date);

} // namespace DocumentFields
