#pragma once

#include "office/purchasing/buyline/ordergrid.h"
#include "office/purchasing/orderdocument.h"
#include "office/purchasing/ordernumber.h"
#include "office/purchasing/suggestion.h"
#include "office/purchasing/documentwindow.h"

#include <memory>
#include <optional>

class QDateEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class OrderStore;
class TFormAddProducts;
class TFormReturnsSearchResults;
class TFormStyles;
namespace Office {
class TFormAdvancedSearch;
namespace Purchasing {
class TFormSuppliers;
}
} // namespace Office

// Buyline's window "Purchase Orders": one order at a time in View, Add or Edit mode. The order
// is a PurchaseOrder the grid shows; every database step goes through OrderStore and
// Suggestion on the data module's session; messages and dialogs through the seam.
class TForm1 : public DocumentWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Connect, check the user and the right "Orders" (the program ends when refused); then as
    // every show: empty window in View mode, the current order loaded.
    void FirstShow();
    void FormShow();

    void ButtonAddClick();
    void ButtonAddProductsClick();
    void ButtonDeleteProductsClick() override;
    void ButtonDeleteAllProductsClick();
    void ButtonApplyClick();
    void ButtonCancelClick();
    void ButtonEditClick();
    void ButtonSearchClick();
    void ButtonPrintClick();
    void ButtonIntakebayOnClick();
    void ToggleOrderStatus();
    void PPMPOPLUDetailsClick();
    void PPMPOOrderedClick() { AddTicketsForColumn(ColOrdered); }
    void PPMPODeliveredClick() { AddTicketsForColumn(ColDelivered); }
    void PPMPOEditOrderLineClick();
    // The edit-line quantity: taken, or refused with a message naming it and the line.
    bool QuantityTaken(int line, const QString &quantity);
    void PPMPODeleteOrderLineClick();
    void AddTicketsForColumn(int column);

    const PurchaseOrder &Order() const { return m_order; }
    int LineCount() const override { return m_order.lineCount(); }
    QString CurrentOrderNo;
    // The suggested mark: the order Add created with suggested lines, and the level used.
    QString SuggestedOrderNo;
    Suggestion::Level SuggestedLevel = Suggestion::Level::MinStock;

    QLabel *PanelStatus = nullptr;
    QDateEdit *DateTimePickerOrderDate = nullptr;
    QDateEdit *DateTimePickerDelStart = nullptr;
    QDateEdit *DateTimePickerDelEnd = nullptr;
    QToolButton *ButtonIntakebay = nullptr;
    QMenu *PopupMenuPOGrid = nullptr;

    Office::Purchasing::TFormSuppliers &FormSuppliers() { return *m_suppliers; }
    TFormAddProducts &FormAddProducts() { return *m_addProducts; }
    Office::TFormAdvancedSearch &FormAdvancedSearch() { return *m_search; }
    TFormReturnsSearchResults &FormSearchResults() { return *m_results; }
    TFormStyles &FormStyles() { return *m_styles; }

private:
    void ClearOrder();
    void SetViewMode();
    void SetEditMode(const QString &caption);
    void ShowOrder();
    void LoadOrder(const QString &number);
    bool ChooseSuggestion(qint64 supplierId, const QString &supplierName, QStringList *ticked);
    void ReadHeader();

    PurchaseOrder m_order;
    std::optional<OrderNumber> m_proposed;  // the number a new order was begun with
    std::unique_ptr<Office::Purchasing::TFormSuppliers> m_suppliers;
    std::unique_ptr<TFormAddProducts> m_addProducts;
    std::unique_ptr<Office::TFormAdvancedSearch> m_search;
    std::unique_ptr<TFormReturnsSearchResults> m_results;
    std::unique_ptr<TFormStyles> m_styles;
};
