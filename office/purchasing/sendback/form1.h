#pragma once

#include "office/purchasing/sendback/returndocument.h"
#include "office/purchasing/documentwindow.h"

#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TFormAddProducts;
class TFormProduct;
class TFormReturnsSearchResults;
namespace Office {
class TFormAdvancedSearch;
}

namespace Sendback {

// Sendback's window "Returns To Supplier": one return at a time, in View mode (a stored
// return, searched, printed, returned to stock) or Add mode (a new return being keyed). The
// return is a SupplierReturn the grid shows; every database step goes through ReturnStore on
// the data module's session; messages and dialogs through the seam.
class TForm1 : public DocumentWindow
{
    Q_OBJECT

public:
    // The grid's columns.
    enum Column { ColImage, ColPLU, ColSKU, ColCategory, ColBrand, ColDescription, ColDepartment, ColCost, ColRetail,
                  ColQty, ColumnCount };

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Connect, check the user and the right "Returns To Supplier" (the program ends when
    // refused), fill the source branches; then as every show.
    void FirstShow();
    void FormShow();

    void ButtonAddClick();
    void ButtonAddProductsClick();
    void ButtonDeleteProductsClick() override;
    void ButtonDeleteAllProductsClick();
    void ButtonApplyClick();
    void ButtonCancelClick();
    void ButtonSearchClick();
    void ButtonPrintClick();
    void PLUDetailsClick();
    void PPMRetStockClick();
    // The index of the source branch item of that ID, -1 when none.
    int FindSourceBranchIndex(const QString &branchId) const;

    const SupplierReturn &Return() const { return m_return; }
    int LineCount() const override { return m_return.lineCount(); }
    QString CurrentReturnNo;

    QComboBox *ComboBoxSourceBranch = nullptr;
    QDateEdit *DateTimePickerRetDate = nullptr;
    QDateEdit *DateTimePickerInvDate = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *PPMRetStock = nullptr;

    TFormAddProducts &FormAddProducts() { return *m_addProducts; }
    Office::TFormAdvancedSearch &FormAdvancedSearch() { return *m_search; }
    TFormReturnsSearchResults &FormSearchResults() { return *m_results; }
    TFormProduct &FormProduct() { return *m_product; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;  // the edits' hover text

private:
    void ClearReturn();
    void SetViewMode();
    void SetEditMode();
    void ShowReturn();
    void LoadReturn(const QString &number);
    void ReadHeader();
    bool ValidateReturn();

    SupplierReturn m_return;
    std::optional<ReturnNumber> m_proposed;  // the number the new return was begun with
    std::unique_ptr<TFormAddProducts> m_addProducts;
    std::unique_ptr<TFormReturnsSearchResults> m_results;
    std::unique_ptr<TFormProduct> m_product;
    std::unique_ptr<Office::TFormAdvancedSearch> m_search;
};

} // namespace Sendback
