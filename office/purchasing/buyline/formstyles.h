#pragma once

#include "office/framework/pickdialogs/checklistdialog.h"

class QComboBox;

// "Select Products": the supplier's products (DESCRIPTION=PLU) to tick for a suggested order,
// and the level to order up to. Made once and reused; the level stays as left.
class TFormStyles : public CheckListDialog
{
    Q_OBJECT

public:
    explicit TFormStyles(QWidget *parent = nullptr);

    void SpeedButtonSelectAllClick() { SelectAll(); }
    void SpeedButtonSelectNoneClick() { SelectNone(); }

    QLabel *PanelTop = nullptr;
    QLabel *PanelSupplier = nullptr;
    QComboBox *ComboBoxMinMax = nullptr;  // "MIN STOCK", "MAX STOCK"
    QListWidget *CheckListBoxStyles = nullptr;
    QPushButton *SpeedButtonSelectAll = nullptr;
    QPushButton *SpeedButtonSelectNone = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;
};
