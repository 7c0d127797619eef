#pragma once

#include <QDialog>
#include <QString>

class QAbstractButton;
class QLabel;
class QTableWidget;

namespace Till {

// The till's search results: the products found, with their pictures, and large Up and Down
// keys that page by six rows. Rows are counted as on the old grid: row 0 is the header, the
// products are rows 1 to RowCount() - 1. Yes (or a double click) answers OK, No Cancel.
class TFormSearchResults : public QDialog
{
    Q_OBJECT

public:
    static constexpr int PageRows = 6;

    explicit TFormSearchResults(QWidget *parent = nullptr);

    // Two rows (the header and one empty row), the header texts and the column widths.
    void InitGrid();
    void SetFoundCount(const QString &text);

    // Row count including the header row; SetRowCount(n + 1) makes room for n products.
    int RowCount() const;
    void SetRowCount(int rows);
    void SetCell(int column, int row, const QString &text);
    QString Cell(int column, int row) const;
    int SelectedRow() const;
    void SelectRow(int row);

    void ButtonUpClick();
    void ButtonTendDownClick();
    void ButtonYesClick();
    void ButtonNoClick();
    void StringGridResDblClick();

    // The folder of the product pictures, <PLU>.jpg.
    QString ImagesPath;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow

private:
    QLabel *PanelTop = nullptr;
    QLabel *PanelFound = nullptr;
    QTableWidget *StringGridRes = nullptr;
    QAbstractButton *ButtonUp = nullptr;
    QAbstractButton *ButtonTendDown = nullptr;
    QAbstractButton *ButtonYes = nullptr;
    QAbstractButton *ButtonNo = nullptr;
};

} // namespace Till
