#pragma once

#include "office/framework/pickdialogs/checklistdialog.h"

namespace Office::Reports {

// The supplier check list of the aged-items and orders-by-supplier reports: the caller fills
// CheckListBox1 with the suppliers' NAME=ID lines, shows it and reads the ticked lines. The
// purchasing programs' single supplier pick has the same name, hence the namespace.
class TFormSuppliers : public CheckListDialog
{
    Q_OBJECT

public:
    explicit TFormSuppliers(QWidget *parent = nullptr);

    void SpeedButton1Click() { SelectAll(); }
    void SpeedButton2Click() { SelectNone(); }

    QLabel *PanelTop = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;  // Select All
    QPushButton *SpeedButton2 = nullptr;  // De-Select All
    QPushButton *BitBtn1 = nullptr;       // OK
    QPushButton *BitBtn2 = nullptr;       // Cancel
};

} // namespace Office::Reports
