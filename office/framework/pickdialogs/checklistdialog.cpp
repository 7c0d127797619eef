/*
 * Builds a dialog around one list widget that holds both the lines and their ticks, so no second
 * copy has to be kept in step. Text enters through SetItems or straight into the widget, and
 * either way a handler on the model's rowsInserted signal turns the new rows into check items.
 * Reading and ticking go through Checked and SetChecked, which the bulk methods call row by row.
 * Subclasses supply the names, texts and colour that the constructor lays out.
 */
#include "office/framework/pickdialogs/checklistdialog.h"

#include "common/forms/look.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/pickdialogs/dialoglook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CheckListDialog::CheckListDialog(const Look &look, QWidget *parent)
    : QDialog(parent)
{
    DialogLook::dialogFrame(this, look.formName, look.caption, PaleBlue);
    resize(420, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    m_title = DialogLook::titlePanel(this, look.titleName, look.title);
    layout->addWidget(m_title);

    m_list = new QListWidget(this);
    m_list->setObjectName(look.listName);
    // The list measures one item and uses that size throughout, which holds because the
    // rowsInserted handler gives the rows the same height hint.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new NameOnlyDelegate(m_list));  // NAME=ID lines show their names
    auto *listRow = new QVBoxLayout;
    listRow->setContentsMargins(8, 8, 8, 0);
    listRow->setSpacing(0);
    listRow->addWidget(m_list, 1);
    // With a negative colour neither label is created, so m_foundCaption and m_found stay null and
    // code using them has to test first, as SetFound does. 0 is a colour and does get the bar.
    if (look.foundColour >= 0) {
        auto *bar = new QHBoxLayout;
        bar->setSpacing(0);
        m_foundCaption = DialogLook::panel(this, QStringLiteral("Panel4"), QStringLiteral("Found:"), look.foundColour);
        m_found = DialogLook::panel(this, QStringLiteral("PanelFound"), QStringLiteral("0"), look.foundColour);
        bar->addWidget(m_foundCaption);
        bar->addWidget(m_found, 1);
        listRow->addLayout(bar);
    }
    layout->addLayout(listRow, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 0);
    m_selectAll = DialogLook::button(this, look.selectAllName, QStringLiteral("Select All"));
    m_selectNone = DialogLook::button(this, look.selectNoneName, QStringLiteral("De-Select All"));
    m_selectAll->setFlat(true);
    m_selectNone->setFlat(true);
    // OK is not the default button and the others have auto-default off, so Enter in the list does
    // not close the dialog.
    m_ok = DialogLook::okButton(this, look.okName, false);
    m_cancel = DialogLook::cancelButton(this, look.cancelName);
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_selectNone);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // Lines added straight to the list (callers fill it as a plain list too) become check
    // items like those of SetItems: unticked, one item height.
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // Both ends are inclusive: five lines added to an empty list arrive as rows 0 to 4.
        for (int row = first; row <= last; ++row) {
            QListWidgetItem *item = m_list->item(row);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // A tick that came with the item is kept. A plain line has no check state at all, and
            // without one no check box would be drawn.
            if (!item->data(Qt::CheckStateRole).isValid())
                item->setCheckState(Qt::Unchecked);
            item->setSizeHint(QSize(0, ItemHeight));
        }
    });
    connect(m_selectAll, &QPushButton::clicked, this, &CheckListDialog::SelectAll);
    connect(m_selectNone, &QPushButton::clicked, this, &CheckListDialog::SelectNone);
}

void CheckListDialog::SetItems(const QStringList &lines)
{
    // The ticks live in the items, so they go with the old lines, even when the same lines are
    // filled in again.
    m_list->clear();
    m_list->addItems(lines);
}

QStringList CheckListDialog::Items() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines.append(m_list->item(i)->text());
    return lines;
}

int CheckListDialog::Count() const
{
    return m_list->count();
}

bool CheckListDialog::Checked(int index) const
{
    // QListWidget::item returns null for an index outside the list, so such an index reads as
    // unticked here and is ignored by SetChecked.
    const QListWidgetItem *item = m_list->item(index);
    return item && item->checkState() == Qt::Checked;
}

void CheckListDialog::SetChecked(int index, bool checked)
{
    if (QListWidgetItem *item = m_list->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckListDialog::CheckedItems() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i) {
        if (Checked(i))
            lines.append(m_list->item(i)->text());
    }
    return lines;
}

void CheckListDialog::SelectAll()
{
    for (int i = 0; i < m_list->count(); ++i)
        SetChecked(i, true);
}

void CheckListDialog::SelectNone()
{
    for (int i = 0; i < m_list->count(); ++i)
        SetChecked(i, false);
}

void CheckListDialog::SetTitle(const QString &title)
{
    setWindowTitle(title);
    m_title->setText(title);
}

void CheckListDialog::SetFound(int count)
{
    if (m_found)
        m_found->setText(QString::number(count));
}
