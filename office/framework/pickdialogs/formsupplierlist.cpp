/*
 * Builds the modal list from which one supplier is picked. The constructor lays out the title,
 * list and buttons and connects OK; SetItems then replaces the lines, and the selected one stays
 * in ListBox1 for the caller to read after closing. Items keep their full text, ID included, while
 * the delegate paints the name.
 */
#include "office/framework/pickdialogs/formsupplierlist.h"

#include "common/forms/look.h"
#include "office/framework/pickdialogs/checklistdialog.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/pickdialogs/dialoglook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Office::Purchasing {

TFormSuppliers::TFormSuppliers(Build build, QWidget *parent)
    : QDialog(parent)
{
    // The build decides just the title text and whether OK is the default button.
    const bool orders = build == Build::Orders;
    DialogLook::dialogFrame(this, QStringLiteral("FormSuppliers"), QStringLiteral("Suppliers"), PaleBlue);
    resize(400, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    Panel1 = DialogLook::titlePanel(this, QStringLiteral("Panel1"),
                                    orders ? QStringLiteral("Select Supplier") : QStringLiteral("Suppliers"));
    layout->addWidget(Panel1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    // setItemDelegate takes no ownership, so the list is made the delegate's parent and deletes
    // it.
    ListBox1->setItemDelegate(new NameOnlyDelegate(ListBox1));  // NAME=ID lines show their names
    auto *listRow = new QHBoxLayout;
    listRow->setContentsMargins(8, 8, 8, 0);
    listRow->addWidget(ListBox1);
    layout->addLayout(listRow, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = DialogLook::button(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(orders);
    BitBtn2 = DialogLook::cancelButton(this, QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addSpacing(8);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSuppliers::BitBtn1Click);
}

void TFormSuppliers::SetItems(const QStringList &lines)
{
    ListBox1->clear();
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line, ListBox1);
        item->setSizeHint(QSize(0, CheckListDialog::ItemHeight));
    }
    // An empty list gets no current row.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

// Accepts without checking the selection, so after OK on an empty list the caller finds no
// selected line.
void TFormSuppliers::BitBtn1Click()
{
    accept();
}

} // namespace Office::Purchasing
