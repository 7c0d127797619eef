#pragma once

#include "core/money.h"
#include "common/search/searchcriteria.h"
#include "office/framework/loadedrow.h"
#include "office/products/branchstockpage.h"
#include "office/products/productrecord.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DbError;
class ProductFinder;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QPushButton;
class QMenu;
class QPlainTextEdit;
class StockGrid;

// Itembook's main window "Products File": one product at a time on the "Product Details" page,
// in the modes View, Add and Edit; prices with VAT and margin; alternative suppliers; finding
// products; the product list; the pages of its branch stock, picture and comments (reached
// by the page buttons while a product is shown in View mode); the list editors started from
// the captions of their lists, and the ticket printer. The product rules live in the productfile library; this form
// shows them and routes the user's keys. Runs on the program's data module Office::DMDB.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // arguments: the program's arguments (an optional supplier ID and an optional second word).
    explicit TForm1(const QStringList &arguments, QWidget *parent = nullptr);
    TForm1();  // with the application's own arguments
    ~TForm1() override;

    // Start-up and lookup lists.
    void ReadCommandLine(const QStringList &arguments);
    void LoadSuppliers();
    void LoadCategories();
    void LoadDepartments();
    void LoadBrands();
    void LoadVATList();
    static int SelectComboByName(QComboBox *combo, const QString &name);
    static int SelectComboByReference(QComboBox *combo, const ProductReference &reference);
    static int SelectComboByID(qint64 id, QComboBox *combo);

    // Showing, modes and checks.
    void FormShow();  // the refresh: shows CurrentPLU or the empty form
    void LoadProduct(const ProductRecord &product);
    void ClearFields();
    void SetViewMode();
    void SetEditMode();
    void ApplyDefaults();
    bool ValidateProduct();
    QString Mode() const;
    // The PLU of the product loaded into the form (empty when none): what a save and every
    // command act on, whatever the PLU field holds.
    QString LoadedPLU() const { return m_loadedPlu; }
    // A command on the product shown first settles a PLU typed into the field and not looked
    // up: a product of exactly that PLU is shown; otherwise the command is refused (false,
    // the message shown).
    bool ShowTypedProduct();

    // The mode buttons.
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonCancelClick();
    void ButtonApplyClick();
    void SpeedButtonCloneClick();

    // Alternative suppliers.
    void ButtonAddNewColourClick();
    void DeleteSupplier1Click();

    void ComboBoxCategoriesSelect();

    // Prices, VAT and margin.
    void EditCostPriceExit();
    void EditRetailPriceEnter();
    void ComboBoxTaxbandsSelect();
    void ComboBoxTaxbandsExit();
    void CalcMargin();
    void ShowVATPrices();
    void RunPriceCalc();

    // Finding products.
    void ButtonNavFirstClick();
    void ButtonNavPreviousClick();
    void ButtonNavNextClick();
    void ButtonNavLastClick();
    void EditPLUEnter();  // Enter in the PLU field
    void ButtonAdvancedSearchClick();
    // Runs the search and shows the product chosen from its results; false when nothing
    // matched (the message has been shown).
    bool ShowSearchResults(const SearchCriteria &criteria);
    // A search the database refused: logged and said.
    void showSearchFailure(const DbError &error);

    // The product list: the options dialog, then every product or only the one whose PLU the
    // PLU field holds, previewed from where it prints.
    void ButtonPrintClick();
    void PrintProducts(bool allProducts);

    // The pages under the product (each works on CurrentPLU, the product shown).
    void ButtonStyleDetailsClick();
    void ButtonStockClick();
    void ButtonImageClick();
    void ButtonCommentsClick();

    // Branch stock.
    void LoadStockGrid();
    void ButtonAddStockClick();
    void ButtonEditStockClick();
    void ButtonCancelStockClick();
    void ButtonApplyStockClick();
    void CopyStock(BranchStockPage::Copy copy);
    void ViewTagsmith1Click();

    // Picture and comments.
    void ButtonLoadImageClick();
    void ButtonClearImageClick();
    void SpeedButton4Click();  // Apply Comments
    void InsertTag(const QString &opening, const QString &closing);

    // The list editors started from the captions (the programs named by their bare names).
    void Label2DblClick();   // Suppliers
    void Label10DblClick();  // Categories
    void Label11DblClick();  // Departments
    void Label6DblClick();   // Marques
    void Label9DblClick();   // Taxbands

    QString CurrentPLU;
    QString ImagesPath;
    QString CommandSupplierID;
    QString CommandAddFlag;
    int DefaultBrandIndex = -1;
    int DefaultVATIndex = -1;
    // The product list's lines as last printed (13 cells each, ProductList's order).
    QList<QStringList> PrintLines;

    QLabel *ImageLogo = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *PanelMessage = nullptr;
    QLabel *PanelAction = nullptr;
    QStackedWidget *PageControl = nullptr;
    QWidget *TabSheetDetails = nullptr;

    QLineEdit *EditPLU = nullptr;
    QLineEdit *EditSKU = nullptr;
    QLineEdit *EditDescription = nullptr;
    QComboBox *ComboBoxSuppliers = nullptr;
    QComboBox *ComboBoxCategories = nullptr;
    QComboBox *ComboBoxDepartments = nullptr;
    QComboBox *ComboBoxBrands = nullptr;
    QLineEdit *EditExternalCode = nullptr;
    QLineEdit *EditSerialNo = nullptr;
    QLineEdit *EditCostPrice = nullptr;
    QLineEdit *EditRetailPrice = nullptr;
    QComboBox *ComboBoxTaxbands = nullptr;
    QLabel *PanelVATRate = nullptr;
    QLabel *PanelVATPrice = nullptr;
    QLabel *PanelRetailPriceNoVAT = nullptr;
    QLabel *PanelMarkup = nullptr;
    QComboBox *ComboBoxECommerce = nullptr;
    QLabel *PanelCreatedDate = nullptr;
    QLabel *PanelOrderedDate = nullptr;
    QLabel *PanelDeliveryDate = nullptr;
    QLabel *PanelBookedInDate = nullptr;
    QLabel *PanelStockQty = nullptr;
    QLabel *PanelMinStockQty = nullptr;
    QLabel *PanelMaxStockQty = nullptr;
    QLabel *PanelReorderQty = nullptr;
    QLabel *PanelOrderedQty = nullptr;
    QLabel *PanelBookedInQty = nullptr;
    QLabel *PanelOutstandingQty = nullptr;
    QListWidget *ListBoxSuppliers = nullptr;
    QPushButton *ButtonAddNewColour = nullptr;  // "Add Alternative Supplier"
    QLabel *ImageSmall = nullptr;

    QToolButton *ButtonPrint = nullptr;
    QToolButton *ButtonAdd = nullptr;
    QToolButton *ButtonEdit = nullptr;
    QToolButton *ButtonCancel = nullptr;
    QToolButton *ButtonApply = nullptr;
    QToolButton *SpeedButtonClone = nullptr;
    QToolButton *ButtonAdvancedSearch = nullptr;
    QPushButton *ButtonNavFirst = nullptr;
    QPushButton *ButtonNavPrevious = nullptr;
    QPushButton *ButtonNavNext = nullptr;
    QPushButton *ButtonNavLast = nullptr;

    QPushButton *ButtonStyleDetails = nullptr;
    QPushButton *ButtonStock = nullptr;
    QPushButton *ButtonImage = nullptr;
    QPushButton *ButtonComments = nullptr;
    QLabel *Label2 = nullptr;   // "Supplier:"
    QLabel *Label10 = nullptr;  // "Category:"
    QLabel *Label11 = nullptr;  // "Department:"
    QLabel *Label6 = nullptr;   // "Brand/Manufacturer:"
    QLabel *Label9 = nullptr;   // "VAT Rate:"

    QWidget *TabSheetStockDetails = nullptr;
    QLabel *PanelStockPLU = nullptr;
    QLabel *PanelStockSKU = nullptr;
    QLabel *PanelStockAction = nullptr;
    StockGrid *StringGridStock = nullptr;
    QPushButton *ButtonAddStock = nullptr;
    QPushButton *ButtonEditStock = nullptr;
    QPushButton *ButtonCancelStock = nullptr;
    QPushButton *ButtonApplyStock = nullptr;
    QMenu *PopupMenuStock = nullptr;

    QWidget *TabSheetImage = nullptr;
    QLabel *PanelImagePLU = nullptr;
    QLabel *PanelImageSKU = nullptr;
    QLabel *ImageLarge = nullptr;
    QPushButton *ButtonLoadImage = nullptr;
    QPushButton *ButtonClearImage = nullptr;

    QWidget *TabSheetComments = nullptr;
    QLabel *PanelCommentsPLU = nullptr;
    QLabel *PanelCommentsSKU = nullptr;
    QPlainTextEdit *Memo2 = nullptr;  // POS_COMMENTS
    QPlainTextEdit *Memo1 = nullptr;  // COMMENTS
    QPushButton *SpeedButton4 = nullptr;

    // The product picture shown (none when null): written under the PLU when the product is
    // saved.
    QPixmap Picture;
    // The picture file Clear Image let go: deleted once a save without a picture has committed.
    QString PictureToDelete;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildDetailsPage();
    QWidget *buildStockPage();
    QWidget *buildImagePage();
    QWidget *buildCommentsPage();
    void showPageButtons();
    void startStockEntry();
    void setPagePanels(QLabel *plu, QLabel *sku);
    void runListEditor(const QString &program, QComboBox *list, const std::function<void()> &reload);
    QToolButton *commandButton(const QString &name, const QString &hint, int icon);
    void fillCombo(QComboBox *combo, const QStringList &items);
    ProductRecord productFromForm() const;
    // The price a price field holds: the loaded price while the field shows it as loaded (a
    // stored 1.2345 is not refused or rounded unless the user types over it), else the typed
    // price; nothing when that is refused.
    std::optional<Money> shownPrice(const QLineEdit *edit) const;
    // Whether the user typed over the price the field showed when the product was loaded.
    bool priceTyped(const QLineEdit *edit) const;
    // Empty when the text is a price; else why not ("The cost price is not a number.").
    QString priceRefusal(const QString &field, const QString &text) const;
    void showPicture(const QString &imageFileName);
    bool writePicture(const QString &plu);
    void showTotals(const QString &plu);
    void showAlternativeSuppliers(const QString &plu);
    void setYellow(QWidget *widget, bool yellow);
    bool ProductShown() const;

    ProductFinder &finder();
    void navigate(const std::function<QString(ProductFinder &)> &step);

    std::unique_ptr<ProductFinder> m_finder;  // PRODUCTS in PLU order, opened once
    QString m_loadedPlu;
    // The product as loaded and its row's values, which a save compares with the stored row.
    std::optional<ProductRecord> m_loadedProduct;
    LoadedRow m_loadedRow;
    LoadedRow m_loadedComments;  // the comments page's texts as shown
    QList<BranchStockLine> m_loadedStock;  // the stock page's lines as shown
    bool m_shownOnce = false;
};
