#pragma once

#include "office/referencedata/departmentseditor.h"
#include "office/referencedata/editorwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// Departments' main window: the categories, the departments of the selected category, and the
// shown department with its VAT choice.
class TFormDepartments : public EditorWindow
{
    Q_OBJECT

public:
    explicit TFormDepartments(QWidget *parent = nullptr);

    DepartmentsEditor &Logic() { return m_logic; }

    void FormShow();
    void ListBox1Click();
    void ListBox2Click();
    void ComboBoxVATChange();
    void ShowDepartmentVAT(const QString &departmentId);
    void LoadVATCombo();
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonCancelClick();
    void ButtonApplyClick();
    void ButtonPrintClick();
    void SetViewMode();
    void SetEditMode();
    void ClearFields();

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QLabel *PanelID = nullptr;
    QLineEdit *EditName = nullptr;
    QComboBox *ComboBoxVAT = nullptr;
    QLabel *LabelVATRate = nullptr;

private:
    DepartmentsEditor m_logic;
};
