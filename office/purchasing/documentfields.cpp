#include "office/purchasing/documentfields.h"

#include "office/framework/formhelpers.h"
#include "office/referencedata/editorwindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace DocumentFields {

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    return label;
}

QLineEdit *edit(QWidget *parent, const QString &name, int maxLength, const QString &caption)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        TextLimit(box, maxLength, caption);
    EditorWindow::MakeUpperCase(box);
    return box;
}

QDateEdit *picker(QWidget *parent, const QString &name)
{
    auto *date = new QDateEdit(QDate::currentDate(), parent);
    date->setObjectName(name);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return date;
}

QLabel *totalPanel(QWidget *parent, const QString &name, const QString &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; font-weight: bold; "
                                        "padding: 2px; color: %1; }").arg(colour));
    return label;
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace DocumentFields
