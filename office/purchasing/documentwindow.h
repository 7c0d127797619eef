#pragma once

#include "core/money.h"
#include "office/referencedata/editorwindow.h"

#include <exception>

class QBoxLayout;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TFormProduct;
class TFormReturnsSearchResults;

// The window the purchasing documents (orders and returns to suppliers) stand on: the supplier
// panel and header edits, the lines grid, the line buttons with the totals beside them, and the
// steps both windows take alike (showing totals, switching the header between View and keying,
// failing, choosing a found document, a line's product details, the logo of a print, Delete in
// the grid). Each window lays out its own header and holds its own document.
class DocumentWindow : public EditorWindow
{
    Q_OBJECT

public:
    using EditorWindow::EditorWindow;

    // How many lines the shown document has.
    virtual int LineCount() const = 0;
    // Removes the selected line; Delete in the grid while adding calls it.
    virtual void ButtonDeleteProductsClick() = 0;

    QString SupplierID;
    QString ImagesPath;

    QLabel *PanelSupplier = nullptr;
    QLineEdit *EditNo = nullptr;
    QLineEdit *EditRef = nullptr;
    QLineEdit *EditReason = nullptr;
    QLineEdit *EditStaff = nullptr;
    QPushButton *ButtonSearch = nullptr;
    QTableWidget *StringGrid2 = nullptr;
    QPushButton *ButtonAddProducts = nullptr;
    QPushButton *ButtonDeleteProducts = nullptr;
    QPushButton *ButtonDeleteAllProducts = nullptr;
    QLabel *PanelTotalProducts = nullptr;
    QLabel *PanelTotalCost = nullptr;
    QLabel *PanelTotalRetail = nullptr;

protected:
    // The bold supplier panel and the Search button, for the window's header to place.
    void CreateSupplierAndSearch();
    // The lines grid of that many columns, one row selected at a time, pictures of the given
    // side, with extra style.
    void AddLinesGrid(QBoxLayout *content, int columns, int pictureSide, const QString &extraStyle = QString());
    // Add, Delete and Delete All beneath the grid, the three totals on their right.
    void AddLineButtons(QBoxLayout *content, const QString &retailColour);
    void ShowTotals(qint64 quantity, const Money &cost, const Money &retail);
    // Keying: Search hidden, reference and reason writable, the line buttons shown; View the reverse.
    void SetHeaderEditable(bool editable);
    // The selected grid row when it shows a line, else -1.
    int SelectedLine() const;
    // Logs the error and shows its message.
    void Fail(const std::exception &error);
    // Fills the found documents' list and its totals and shows it; the number (second column)
    // of the document chosen, empty when none.
    QString ChooseFound(TFormReturnsSearchResults &results, const QStringList &headers, const QList<QStringList> &rows,
                        qint64 quantity, const Money &cost, const Money &retail);
    // Shows the product of that PLU in the dialog; nothing when it is no longer there.
    void ShowProductDetails(TFormProduct &dialog, const QString &plu);
    // The company logo a printed document carries, when pictures are used.
    QImage PrintLogo() const;

    void keyReleaseEvent(QKeyEvent *event) override;  // FormKeyUp
};
