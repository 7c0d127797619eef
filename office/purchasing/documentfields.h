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
// An upper-case edit. A typed field names its column's limit and its caption (TextLimit): nothing
// typed is cut, a longer text is refused at the save; a shown-only field has neither.
QLineEdit *edit(QWidget *parent, const QString &name, int maxLength = 0, const QString &caption = QString());
// A date picker in dd/MM/yyyy with a calendar, today at first.
QDateEdit *picker(QWidget *parent, const QString &name);
// A right-aligned bold total in the given text colour.
QLabel *totalPanel(QWidget *parent, const QString &name, const QString &colour);
// dd/MM/yyyy; empty for no date.
QString dateText(const QDate &date);

} // namespace DocumentFields
