#include "office/framework/formhelpers.h"

#include "common/forms/uppercasevalidator.h"
#include "core/controlcharacters.h"
#include "core/nameid.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace {

NameIdItem selectedListItem(const QListWidget *list)
{
    const QListWidgetItem *item = list ? list->currentItem() : nullptr;
    return item ? NameIdItem::parse(item->text()) : NameIdItem();
}

NameIdItem selectedComboItem(const QComboBox *combo)
{
    if (!combo || combo->currentIndex() < 0)
        return NameIdItem();
    return NameIdItem::parse(combo->itemText(combo->currentIndex()));
}

} // namespace

QString ListSelectedValue(const QListWidget *list)
{
    return selectedListItem(list).value;
}

QString ListSelectedName(const QListWidget *list)
{
    return selectedListItem(list).name;
}

QString ComboSelectedValue(const QComboBox *combo)
{
    return selectedComboItem(combo).value;
}

QString ComboSelectedName(const QComboBox *combo)
{
    return selectedComboItem(combo).name;
}

int IndexOfListName(QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentRow(i);
        if (NameIdItem::parse(list->item(i)->text()).name == name)
            return i;
    }
    return -1;
}

bool CellInSelection(const QTableWidget *grid, int column, int row)
{
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    for (const QTableWidgetSelectionRange &range : ranges) {
        if (column >= range.leftColumn() && column <= range.rightColumn() && row >= range.topRow()
            && row <= range.bottomRow())
            return true;
    }
    return false;
}

bool CellIsNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    locale.toDouble(text, &ok);
    return ok;
}

QString TrimLeadingSpaces(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.mid(start);
}

void NumberField(QLineEdit *edit, int characters)
{
    edit->setValidator(nullptr);
    edit->setMaxLength(32767);  // the widget's own "no limit"
    // The digits, a point, and the frame and margins around the text.
    const int text = edit->fontMetrics().horizontalAdvance(QString(characters + 1, u'0'));
    edit->setMinimumWidth(qMax(edit->minimumWidth(), text + 16));
}

namespace {

const char *const LimitProperty = "textLimit";
const char *const CaptionProperty = "textLimitCaption";

} // namespace

void TextLimit(QLineEdit *edit, int limit, const QString &caption)
{
    edit->setMaxLength(32767);  // the widget's own "no limit"
    edit->setProperty(LimitProperty, limit);
    edit->setProperty(CaptionProperty, caption);
}

void MemoText(QPlainTextEdit *memo, const QString &caption)
{
    memo->setProperty(CaptionProperty, caption);
}

namespace {

QString lineEditRefusal(const QLineEdit *edit)
{
    const QVariant limit = edit->property(LimitProperty);
    if (!limit.isValid())
        return QString();
    const QString caption = edit->property(CaptionProperty).toString();
    if (edit->text().size() > limit.toInt()) {
        return QStringLiteral("The %1 may have at most %2 characters; %3 were typed.")
            .arg(caption)
            .arg(limit.toInt())
            .arg(edit->text().size());
    }
    return ControlCharacters::refusal(caption, edit->text());
}

QString memoRefusal(const QPlainTextEdit *memo)
{
    const QVariant caption = memo->property(CaptionProperty);
    if (!caption.isValid())
        return QString();
    return ControlCharacters::refusal(caption.toString(), memo->toPlainText(), true);
}

} // namespace

QString TextTooLong(QWidget *form, QWidget **field)
{
    // Line edits and memos alike, in the form's order of its children.
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        QString refusal;
        if (const auto *edit = qobject_cast<QLineEdit *>(widget))
            refusal = lineEditRefusal(edit);
        else if (const auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            refusal = memoRefusal(memo);
        if (refusal.isEmpty())
            continue;
        widget->setFocus();
        if (field)
            *field = widget;
        return refusal;
    }
    return QString();
}

void TypeInCapitals(QLineEdit *edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

QToolButton *ToolbarButton(QWidget *form, const QString &name, const QString &hint, int standardIcon, int iconSide,
                           int minimumWidth)
{
    auto *button = new QToolButton(form);
    button->setObjectName(name);
    button->setText(hint);
    button->setIcon(form->style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    button->setIconSize(QSize(iconSide, iconSide));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(minimumWidth);
    button->setProperty("hint", hint);
    button->installEventFilter(form);
    return button;
}
