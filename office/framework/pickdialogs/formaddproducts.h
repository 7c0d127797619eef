#pragma once

#include "office/framework/search/formadvancedsearch.h"
#include "office/framework/pickdialogs/formsearchresults.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class DbFields;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Picks one product of a supplier and proposes a quantity per branch for it: the purchase
// orders program adds or changes an order line with it (the order-line build: "Order To"
// proposals and "Create Products"), the returns program adds a return line from one source
// branch (the returns build). It finds the product by PLU among the supplier's products, falls
// back to the advanced search and the product results, and fills a small branch grid with a
// TOTALS row (see BranchGrid). After OK, PanelPLU holds the PLU (empty when none was loaded)
// and rows 1 to row count - 2 of StringGrid2 the branch ID, name and quantity.
// Runs its queries on the program's data module Office::DMDB.
class TFormAddProducts : public QDialog
{
    Q_OBJECT

public:
    enum class Build { OrderLine, Returns };

    // The "Order To" choices, in the order of the list.
    static const QStringList OrderToChoices;

    explicit TFormAddProducts(Build build, QWidget *parent = nullptr);
    ~TFormAddProducts() override;

    Build build() const { return m_build; }

    void ButtonSearchClick();
    void ButtonAdvancedSearchClick();
    void SpeedButtonCreateStyleClick();
    void ButtonClearGridClick();
    // Fills the strip, the branch grid and the picture from the found PRODUCTS row.
    void LoadProductGrid(const DbFields &product);
    void UpdateTotals();
    // The quantities typed in the branch rows, in row order; a cell QuantityRefusal names reads 0,
    // so a caller checks that first.
    QList<qint64> BranchQuantities() const;
    // Why the typed quantities cannot be taken (BranchGrid::Refusal); empty when they can.
    QString QuantityRefusal();
    // OK: refused quantities keep the dialog open, with the refusal shown.
    void accept() override;

    // The search dialogs the fallback shows (the purchase orders program colours the results'
    // header yellow).
    Office::TFormAdvancedSearch &AdvancedSearch() { return *m_search; }
    Office::TFormSearchResults &SearchResults() { return *m_results; }

    // The supplier's PARAMETERS ID and (returns build) the source branch's ID, as text; text
    // that is no number finds nothing.
    QString SupplierID;
    QString SourceBranchID;
    QString ImagesPath;

    QLabel *PanelTop = nullptr;
    QLabel *PanelSupplier = nullptr;
    QLineEdit *EditPLU = nullptr;  // named Edit1 in the returns build
    QLineEdit *Edit1 = nullptr;    // the same edit, returns build only
    QPushButton *ButtonSearch = nullptr;
    QPushButton *SpeedButtonCreateStyle = nullptr;  // order-line build only
    QPushButton *ButtonAdvancedSearch = nullptr;
    QPushButton *ButtonClearGrid = nullptr;         // hidden; order-line build only
    QFrame *PanelBack = nullptr;                    // order-line build only
    QComboBox *ComboBoxOrderTo = nullptr;           // order-line build only
    QLabel *PanelPLU = nullptr;
    QLabel *PanelDescription = nullptr;
    QTableWidget *StringGrid2 = nullptr;
    QLabel *Panel1 = nullptr;  // "No Image" behind the picture
    QLabel *Image1 = nullptr;
    QPushButton *BitBtn1 = nullptr;  // OK
    QPushButton *BitBtn2 = nullptr;  // Cancel

protected:
    void showEvent(QShowEvent *event) override;  // FormShow
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool findProduct();
    bool askAdvancedSearch(bool prefillPlu);
    bool pickProduct(QString *plu);
    QString proposedQuantity(const QString &plu) const;
    void showPicture(const QString &plu);

    Build m_build;
    std::unique_ptr<Office::TFormAdvancedSearch> m_search;
    std::unique_ptr<Office::TFormSearchResults> m_results;
};
