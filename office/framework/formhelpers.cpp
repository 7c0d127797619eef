#include "office/framework/formhelpers.h"

#include "common/forms/uppercasevalidator.h"
#include "core/nameid.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QValidator>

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

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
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

void FilterDecimalEdit(QLineEdit *edit, const QString &message, bool alsoAtLimit)
{
    const QString text = edit->text();
    const qsizetype limit = edit->maxLength();
    if (!(text.size() < limit || (alsoAtLimit && text.size() == limit)))
        return;

    const int caret = edit->cursorPosition();
    QString kept;
    int keptBeforeCaret = 0;
    bool seenPoint = false;
    bool extraPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        bool keep = isDigit(c);
        if (c == u'.') {
            keep = !seenPoint;
            extraPoint = extraPoint || seenPoint;
            seenPoint = true;
        }
        if (!keep)
            continue;
        kept += c;
        if (i < caret)
            ++keptBeforeCaret;
    }
    if (kept != text) {
        edit->setText(kept);  // also clears the undo history
        edit->setCursorPosition(keptBeforeCaret);
    }
    if (extraPoint)
        Messages::show(message, Messages::applicationTitle());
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
