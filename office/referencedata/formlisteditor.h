#pragma once

#include "office/referencedata/editorwindow.h"
#include "office/referencedata/listeditor.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The main window of a list editor program (Categories, Marques, Taxbands, Fixedcuts,
// Plasticlist, Reasons): the list on the left, the shown entry in the middle, Print, Add, Edit,
// Cancel and Save on the right. The logic is ListEditor's; this form shows it and routes the
// commands. Selecting an item from code runs no click handler: the steps that want one call it.
class TFormListEditor : public EditorWindow
{
    Q_OBJECT

public:
    explicit TFormListEditor(const ListEditorConfig &config, QWidget *parent = nullptr);

    ListEditor &Logic() { return m_logic; }

    void FormShow();
    void ListBox1Click();
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonCancelClick();
    void ButtonApplyClick();
    void ButtonPrintClick();
    // Reasons: the five type buttons.
    void TypeButtonClick(int typeIndex);
    void LoadList();

    void SetViewMode();
    void SetEditMode();
    void ClearFields();

    QLabel *PanelListHeader = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLabel *PanelID = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditCode = nullptr;
    QCheckBox *CheckBoxDefault = nullptr;
    QLineEdit *EditRate = nullptr;
    QCheckBox *CheckBoxPDQ = nullptr;
    QCheckBox *CheckBoxCashBack = nullptr;
    QList<QPushButton *> TypeButtons;

private:
    ListEntry shownEntry() const;
    void showEntry(const ListEntry &entry);
    void editRateExit();

    ListEditor m_logic;
};

// The window of one list editor program, for its main(): runOfficeProgram<ListEditorProgram<...>>.
template <ListEditorConfig (*Config)()>
class ListEditorProgram : public TFormListEditor
{
public:
    ListEditorProgram() : TFormListEditor(Config()) {}
};
