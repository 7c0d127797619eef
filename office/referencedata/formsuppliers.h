#pragma once

#include "office/referencedata/editorwindow.h"
#include "office/referencedata/supplierseditor.h"

#include <QMap>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

namespace Suppliers {

// Suppliers' main window: the supplier list, the name and ID, and four pages (main address,
// return address, agent, terms) chosen by the panels under them.
class TFormSuppliers : public EditorWindow
{
    Q_OBJECT

public:
    explicit TFormSuppliers(QWidget *parent = nullptr);

    SuppliersEditor &Logic() { return m_logic; }

    void FormShow();
    void ListBox1Click();
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonCancelClick();
    void ButtonApplyClick();
    void ButtonPrintClick();
    void SetViewMode();
    void SetEditMode();
    void ClearFields();
    void ShowPage(int index);

    QListWidget *ListBox1 = nullptr;
    QLabel *PanelID = nullptr;
    QLineEdit *EditName = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QWidget *PagePanels = nullptr;
    QPlainTextEdit *MemoTerms = nullptr;
    // The entry fields by page and column: main, agent, return.
    QMap<QString, QLineEdit *> MainFields;
    QMap<QString, QLineEdit *> AgentFields;
    QMap<QString, QLineEdit *> ReturnFields;

private:
    void showEntry(const SupplierEntry &entry);
    SupplierEntry shownEntry() const;
    QList<QLineEdit *> allEdits() const;

    SuppliersEditor m_logic;
};

} // namespace Suppliers
