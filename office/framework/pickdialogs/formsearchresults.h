#pragma once

#include "office/framework/pickdialogs/stringgridmodel.h"
#include "platform/files/folderindex.h"

#include <QDialog>
#include <QString>

class DbQuery;
class QLabel;
class QPushButton;
class QTableView;

namespace Office {

// The back office's product results: one product per row with its picture, picked with OK or a
// double click (the header row included). It runs no query: the caller fills the grid (rows
// counted as on the old grid, row 0 the header), sets PanelFound and ImagesPath, shows it
// through Dialogs::exec and after OK reads the PLU (column 2) of the current row. The till has
// a touch dialog of the same name, hence the namespace.
class TFormSearchResults : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColImage, ColSupplier, ColPLU, ColSKU, ColDescription, ColCategory, ColDepartment, ColBrand, ColRetail };
    static constexpr int ColumnCount = 9;
    static constexpr int RowHeight = 70;
    static constexpr int PictureSize = 68;

    explicit TFormSearchResults(QWidget *parent = nullptr);

    StringGridModel &Grid() { return *m_grid; }
    int RowCount() const { return m_grid->RowCount(); }
    void SetRowCount(int rows) { m_grid->SetRowCount(rows); }
    QString Cell(int column, int row) const { return m_grid->Cell(column, row); }
    void SetCell(int column, int row, const QString &text) { m_grid->SetCell(column, row, text); }
    void SetColWidth(int column, int width);
    // The current row (1 for the first product); 0 when the grid has none.
    int Row() const;
    void SetRow(int row);
    // The header row's colour (the purchase orders program shows it yellow).
    void SetHeaderColour(int colour);

    // The product results as every product search shows them: the headers, the column widths,
    // one row per row of the query (SUPPLIER_NAME, PLU, SKU, DESCRIPTION, CATEGORY_NAME,
    // DEPARTMENT_NAME, BRANDLABEL_NAME, RETAIL_PRICE as "0.00"), PanelFound the number found.
    // An empty result leaves one empty row. The first product becomes the current row.
    void FillProducts(DbQuery &query);

    // The PLU of the current row.
    QString SelectedPLU() const { return Cell(ColPLU, Row()); }
    // The picture the grid shows in a row: ImagesPath + the row's PLU + ".JPG", any case;
    // empty when there is none.
    QString PictureFile(int row);

    void StringGridResDblClick();

    // The folder of the product pictures, with a trailing separator.
    QString ImagesPath;

    QLabel *PanelTop = nullptr;
    QLabel *PanelFound = nullptr;
    QLabel *Image1 = nullptr;  // hidden
    QTableView *StringGridRes = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow

private:
    StringGridModel *m_grid = nullptr;
    FolderIndex m_pictures;  // the images folder, read at show or when ImagesPath changes
};

} // namespace Office
