#pragma once

#include "office/referencedata/parametereditorform.h"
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
class TFormSuppliers : public ParameterEditorForm
{
    Q_OBJECT

public:
    explicit TFormSuppliers(QWidget *parent = nullptr);

    SuppliersEditor &Logic() { return m_logic; }

    void FormShow() override;
    void ListBox1Click();
    void ButtonPrintClick() override;
    void ClearFields() override;
    void ShowPage(int index);

    QListWidget *ListBox1 = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QWidget *PagePanels = nullptr;
    QPlainTextEdit *MemoTerms = nullptr;
    // The entry fields by page and column: main, agent, return.
    QMap<QString, QLineEdit *> MainFields;
    QMap<QString, QLineEdit *> AgentFields;
    QMap<QString, QLineEdit *> ReturnFields;

protected:
    EditorMode mode() const override { return m_logic.mode(); }
    void setMode(EditorMode mode) override { m_logic.setMode(mode); }
    void SetFieldsEditable(bool editable) override;
    QString SelectRefusal() const override { return QStringLiteral("Please select a Supplier!"); }
    bool SaveShown() override;
    void SelectSaved() override;
    void InputStarted() override;

private:
    void showEntry(const SupplierEntry &entry);
    SupplierEntry shownEntry() const;
    QList<QLineEdit *> allEdits() const;

    SuppliersEditor m_logic;
    QString m_savedName;
};

} // namespace Suppliers
