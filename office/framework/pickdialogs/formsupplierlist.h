#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace Office::Purchasing {

// The pick of one supplier for a new purchase order or return. The caller fills ListBox1 with
// the suppliers' NAME=ID lines in name order (SetItems selects the first), shows it through
// Dialogs::exec and after OK reads the selected line with ListSelectedValue and
// ListSelectedName. The reports' supplier check list has the same name, hence the namespace.
class TFormSuppliers : public QDialog
{
    Q_OBJECT

public:
    // Orders: titled "Select Supplier", OK the default button; Returns: titled "Suppliers".
    enum class Build { Orders, Returns };

    explicit TFormSuppliers(Build build, QWidget *parent = nullptr);

    // The lines, the first one selected when there is one.
    void SetItems(const QStringList &lines);

    void BitBtn1Click();

    QLabel *Panel1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;  // OK
    QPushButton *BitBtn2 = nullptr;  // Cancel
};

} // namespace Office::Purchasing
