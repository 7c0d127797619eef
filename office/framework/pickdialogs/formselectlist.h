#pragma once

#include "office/framework/pickdialogs/checklistdialog.h"

// The pick of several groups for the group-by stock reports: the caller fills the items with
// NAME=ID lines, shows the count, runs Execute with the title and reads the ticks.
class TFormSelectList : public CheckListDialog
{
    Q_OBJECT

public:
    explicit TFormSelectList(QWidget *parent = nullptr);

    QStringList GetItems() const { return Items(); }
    void SetFound(int count) { CheckListDialog::SetFound(count); }
    bool GetChecked(int index) const { return Checked(index); }
    // Sets the window caption and PanelTitle to the title and shows the dialog (through
    // Dialogs::exec); QDialog::Accepted (1) for OK.
    int Execute(const QString &title);

    void SpeedButtonSelectAllClick() { SelectAll(); }
    void SpeedButtonSelectNoneClick() { SelectNone(); }

    QLabel *PanelTitle = nullptr;
    QListWidget *CheckListBoxInfo = nullptr;
    QLabel *Panel4 = nullptr;
    QLabel *PanelFound = nullptr;
    QPushButton *SpeedButtonSelectAll = nullptr;
    QPushButton *SpeedButtonSelectNone = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;
};
