#pragma once

#include "office/framework/pickdialogs/checklistdialog.h"

#include <QList>

namespace Itembook {

// Itembook's "Add New Supplier" dialog: a check list of NAME=ID suppliers, none ticked; the
// caller fills it and reads the ticks. Other programs have pick lists of the same name,
// hence the namespace.
class TFormSuppliers : public CheckListDialog
{
    Q_OBJECT

public:
    explicit TFormSuppliers(QWidget *parent = nullptr);

    // The IDs of the ticked suppliers, in list order.
    QList<qint64> TickedIds() const;

    QListWidget *CheckListBox1 = nullptr;
};

} // namespace Itembook
