#pragma once

#include "office/referencedata/editorwindow.h"
#include "office/referencedata/supportmanager.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QStackedWidget;

// Helpdesk's main window: the Products, Orders and Parameters buttons, each showing its page
// with a delete list of tickable lines.
class TFormHelpdesk : public EditorWindow
{
    Q_OBJECT

public:
    explicit TFormHelpdesk(QWidget *parent = nullptr);

    SupportManager &Logic() { return m_logic; }

    // The start: password, warning, connection and user; false when the program ends.
    bool FormShow();
    void ButtonProdFileClick();
    void ButtonStockOrdersClick();
    void ButtonParamAllClick();
    void ButtonProdAddPLUClick();
    void ButtonProdRemovePLUClick();
    void ButtonOrdersAddClick();
    void ButtonOrdersRemoveClick();
    void ComboBoxParametersSelect();
    void ButtonProdDeleteClick();
    void ButtonOrdersDeleteClick();
    void ButtonParamDeleteClick();

    void ClearDeleteLists();
    void LoadParameterTypes();
    static void SetAllChecked(QListWidget *list, bool ticked);
    static int CountChecked(const QListWidget *list);

    QStackedWidget *PageControl1 = nullptr;
    QLineEdit *EditPLU = nullptr;
    QLineEdit *EditOrderNo = nullptr;
    QComboBox *ComboBoxParameters = nullptr;
    QListWidget *CheckListBoxProducts = nullptr;
    QListWidget *CheckListBoxOrders = nullptr;
    QListWidget *CheckListBoxParameters = nullptr;
    QStringList Keys;  // beside the Products or Orders list, line by line

private:
    QWidget *page(const QString &header, QListWidget **list, const QString &deleteName, void (TFormHelpdesk::*onDelete)());
    void addLine(QListWidget *list, const QString &line, const QString &key);
    void removeLine(QListWidget *list);
    void deleteTicked(SupportManager::Page page, QListWidget *list);

    SupportManager m_logic;
};
