#pragma once

#include "office/products/costdial/pricegridmodel.h"

#include <QString>
#include <QWidget>

#include <memory>

class NameIdComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace Office {
class TFormAdvancedSearch;
}

// Costdial's main window, the prices manager: finds products, changes their cost and retail
// prices by hand or by a rule, saves them to the products or to one branch's own prices,
// changes VAT rates of chosen products and prints the list. The work is done by PriceSearch,
// PriceGridModel, PriceSaver and PriceReport; the window asks the questions and shows the
// outcome.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start: the right "Products File" (the launcher's) is checked again here, as every
    // program must not trust how it was started.
    void LoadBranches();
    void ResetPriceGrid();
    void CheckBoxBranchLevelClick();

    // The search; the grid of its rows.
    void ButtonAddOnClick();
    void FillPriceGrid(QList<PriceRow> rows);
    // Leaving the grid: false (after the message) when a price is no number.
    bool StringGrid2Exit();
    void ButtonPrintClick();

    void EditCostExit();
    void ButtonSetAllCostClick();
    void ButtonSetAllRetailClick();
    void ButtonSaveThisClick();
    void ButtonSaveAllClick();
    void ButtonChangeVATClick();

    // A save goes to the branch: branch-level pricing ticked and a branch taken by the search.
    bool BranchMode() const;
    // The grid row of the current cell (0 when there is none).
    int CurrentRow() const;
    // The rows the last print handed to the report.
    QList<QStringList> PrintedRows;

    QLabel *PanelTop = nullptr;
    QLabel *ImageLogo = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *PanelMessage = nullptr;
    QToolButton *ButtonAdd = nullptr;
    QToolButton *ButtonPrint = nullptr;
    QLineEdit *EditCost = nullptr;
    QPushButton *ButtonSetAllCost = nullptr;
    QLineEdit *EditRetail = nullptr;
    QPushButton *ButtonSetAllRetail = nullptr;
    QComboBox *ComboBoxAction = nullptr;
    QLabel *LabelBranch = nullptr;
    NameIdComboBox *ComboBoxBranch = nullptr;
    QCheckBox *CheckBoxBranchLevel = nullptr;
    QTableView *StringGrid2 = nullptr;
    PriceGridModel *Grid = nullptr;
    QPushButton *ButtonSaveAll = nullptr;
    QPushButton *ButtonChangeVAT = nullptr;
    QPushButton *ButtonSaveThis = nullptr;
    std::unique_ptr<Office::TFormAdvancedSearch> AdvancedSearch;

    QString SearchBranchID = QStringLiteral("0");
    QString SearchBranchName;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QToolButton *commandButton(const QString &name, const QString &hint, int icon);
    void setAllPrices(int column, QLineEdit *amount, const QString &emptyGridText, const QString &busyText,
                      const QString &doneText);
    // The questions and the write of a save of these rows; shows the outcome.
    // Shows the price another user stored in the product's cell, as loaded.
    void reloadPrice(const QString &plu, int column, const Money &stored);
    void savePrices(const QList<int> &rows, const QString &question, const QString &reallyQuestion);
    void moveToPrice(int row);
    bool m_checkingExit = false;
};
