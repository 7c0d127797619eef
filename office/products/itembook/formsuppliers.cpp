#include "office/products/itembook/formsuppliers.h"

#include "core/nameid.h"

#include <QPushButton>

namespace Itembook {

TFormSuppliers::TFormSuppliers(QWidget *parent)
    : CheckListDialog({QStringLiteral("FormSuppliers"), QStringLiteral("Add New Supplier"), QStringLiteral("PanelTop"),
                       QStringLiteral("Suppliers:"), QStringLiteral("CheckListBox1"), -1, QStringLiteral("SpeedButton1"),
                       QStringLiteral("SpeedButton2"), QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2")},
                      parent)
{
    CheckListBox1 = m_list;
    // This dialog has OK and Cancel only.
    m_selectAll->hide();
    m_selectNone->hide();
}

QList<qint64> TFormSuppliers::TickedIds() const
{
    QList<qint64> ids;
    for (const QString &line : CheckedItems())
        ids.append(NameIdItem::parse(line).value.toLongLong());
    return ids;
}

} // namespace Itembook
