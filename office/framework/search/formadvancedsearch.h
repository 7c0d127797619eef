#pragma once

#include "common/search/conditionbuilder.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

namespace Office {

// The back office's search criteria dialog, shown before a program searches products, purchase
// orders or returns. It runs no query: after OK it holds the criteria, and the caller asks for
// the conditions to append to a query of its own (BuildFilter) or for a whole product query
// (GetSQL). Made in one of three builds:
// - PurchaseOrder (the purchase orders program): the order panel with "Order No:",
//   "Order Ref:", "Order Reason:" and the "Order Status:" boxes ACTIVE and CANCELLED;
//   conditions follow the caller's WHERE clause with " and ";
// - Returns (the returns program): the panel with "No:", "Ref:", "Reason:" and no states;
// - Product (product searches over all suppliers): no panel; the first condition opens with
//   " where ".
// The caller shows or hides the order panel (Panel1) before showing the dialog; its conditions
// are built only while it is shown.
class TFormAdvancedSearch : public QDialog
{
    Q_OBJECT

public:
    using Build = ConditionBuilder::Build;

    explicit TFormAdvancedSearch(Build build, QWidget *parent = nullptr);

    Build build() const { return m_build; }

    SearchCriteria Criteria() const;
    QString WhereOrAnd();
    SearchFilter BuildFilter();
    // As BuildFilter, starting from the given joining state (a report's query has its WHERE).
    SearchFilter BuildFilter(bool joinStarted);
    // As BuildFilter(joinStarted), the product columns named with their table (a report's query
    // joins tables that also have PLU, SKU or DESCRIPTION).
    SearchFilter BuildFilter(bool joinStarted, const QString &productTable);
    // The product query: for SupplierID in the purchase-order and returns builds, over every
    // supplier in the product build; never with the order panel's conditions.
    SearchFilter GetSQL() const;

    // Every edit turns yellow while it has the focus (FocusColour); these colour one by hand.
    void EditSupplierEnter(QLineEdit *edit);
    void EditSupplierExit(QLineEdit *edit);

    // The supplier's PARAMETERS ID, set by the caller before GetSQL (order and returns builds).
    QString SupplierID;
    // Showing the dialog empties the criteria (see FormShow); the caller may switch it off.
    bool ClearOnShow = true;
    bool JoinStarted = false;

    QLabel *PanelTop = nullptr;
    QAbstractButton *BitBtn1 = nullptr;  // OK
    QAbstractButton *BitBtn2 = nullptr;  // Cancel
    QFrame *Panel1 = nullptr;            // the order panel; none in the product build
    QLineEdit *EditReturnNo = nullptr;
    QLineEdit *EditReturnRef = nullptr;
    QLineEdit *EditReturnReason = nullptr;
    QListWidget *CheckListBox1 = nullptr;  // ACTIVE, CANCELLED (purchase-order build only)
    QLineEdit *EditSupplier = nullptr;
    QLineEdit *EditPLU = nullptr;
    QLineEdit *EditSKU = nullptr;
    QLineEdit *EditDescription = nullptr;
    QLineEdit *EditCategory = nullptr;
    QLineEdit *EditDepartment = nullptr;
    QLineEdit *EditBrandLabel = nullptr;
    QLineEdit *EditExternalBarcode = nullptr;
    QLineEdit *EditSerialNo = nullptr;

    // Whether the order panel's conditions are built: the caller has shown the panel.
    bool OrderPanelShown() const;
    void SetStatusTicked(int item, bool ticked);
    bool StatusTicked(int item) const;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow

private:
    // OK: closes the dialog unless a criterion cannot be searched for, which is said.
    void OkClick();
    QLineEdit *addEdit(QWidget *parent, const QString &name);
    QFrame *buildOrderPanel();
    QList<QLineEdit *> productEdits() const;

    Build m_build;
};

} // namespace Office
