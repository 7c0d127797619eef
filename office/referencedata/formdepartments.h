#pragma once

#include "office/referencedata/departmentseditor.h"
#include "office/referencedata/parametereditorform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// Departments' main window: the categories, the departments of the selected category, and the
// shown department with its VAT choice.
class TFormDepartments : public ParameterEditorForm
{
    Q_OBJECT

public:
    explicit TFormDepartments(QWidget *parent = nullptr);

    DepartmentsEditor &Logic() { return m_logic; }

    void FormShow() override;
    void ListBox1Click();
    void ListBox2Click();
    void ComboBoxVATChange();
    void ShowDepartmentVAT(const QString &departmentId);
    void LoadVATCombo();
    void ButtonPrintClick() override;
    void ClearFields() override;

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QComboBox *ComboBoxVAT = nullptr;
    QLabel *LabelVATRate = nullptr;

protected:
    EditorMode mode() const override { return m_logic.mode(); }
    void setMode(EditorMode mode) override { m_logic.setMode(mode); }
    void SetFieldsEditable(bool editable) override;
    QString SelectRefusal() const override { return QStringLiteral("Please select a Department!"); }
    bool SaveShown() override;
    void SelectSaved() override;

private:
    DepartmentsEditor m_logic;
    DepartmentEntry m_saved;
};
