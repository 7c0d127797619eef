#pragma once

#include "office/framework/pickdialogs/checklistdialog.h"

// The check list of categories, VAT rates or staff in the sales and profit reports. The caller
// sets the caption and Panel1 (SetTitle), fills CheckListBox1 and PanelFound, shows it and reads
// the ticks.
class TFormSizesScales : public CheckListDialog
{
    Q_OBJECT

public:
    explicit TFormSizesScales(QWidget *parent = nullptr);

    void SpeedButton2Click() { SelectAll(); }
    void SpeedButton3Click() { SelectNone(); }

    QLabel *Panel1 = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QLabel *Panel4 = nullptr;
    QLabel *PanelFound = nullptr;
    QPushButton *SpeedButton2 = nullptr;  // Select All
    QPushButton *SpeedButton3 = nullptr;  // De-Select All
    QPushButton *BitBtn1 = nullptr;       // OK
    QPushButton *BitBtn2 = nullptr;       // Cancel
};
