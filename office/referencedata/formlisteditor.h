#pragma once

#include "office/referencedata/parametereditorform.h"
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
class TFormListEditor : public ParameterEditorForm
{
    Q_OBJECT

public:
    explicit TFormListEditor(const ListEditorConfig &config, QWidget *parent = nullptr);

    ListEditor &Logic() { return m_logic; }

    void FormShow() override;
    void ListBox1Click();
    void ButtonPrintClick() override;
    // Reasons: the five type buttons.
    void TypeButtonClick(int typeIndex);
    void LoadList();
    void ClearFields() override;

    QLabel *PanelListHeader = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLineEdit *EditCode = nullptr;
    QCheckBox *CheckBoxDefault = nullptr;
    QLineEdit *EditRate = nullptr;
    QCheckBox *CheckBoxPDQ = nullptr;
    QCheckBox *CheckBoxCashBack = nullptr;
    QList<QPushButton *> TypeButtons;

protected:
    EditorMode mode() const override { return m_logic.mode(); }
    void setMode(EditorMode mode) override { m_logic.setMode(mode); }
    void SetFieldsEditable(bool editable) override;
    QString SelectRefusal() const override { return m_logic.config().selectRefusal; }
    bool SaveShown() override;
    void SelectSaved() override;

private:
    ListEntry shownEntry() const;
    void showEntry(const ListEntry &entry);
    void editRateExit();

    ListEditor m_logic;
    QString m_savedName;
};

// The window of one list editor program, for its main(): runOfficeProgram<ListEditorProgram<...>>.
template <ListEditorConfig (*Config)()>
class ListEditorProgram : public TFormListEditor
{
public:
    ListEditorProgram() : TFormListEditor(Config()) {}
};
