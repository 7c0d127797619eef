#pragma once

#include "office/products/tagsmith/remakestore.h"

#include <QDialog>
#include <QList>

class DbSession;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Office {
class TFormAdvancedSearch;
class TFormSearchResults;
} // namespace Office

// "Remake Labels": finds one product by PLU or through the product search and takes the number
// of tickets to make at each branch. Kept for the program's life, so it shows the last product
// and numbers when opened again. It writes nothing: the caller reads Plu() and Counts().
class TFormRemake : public QDialog
{
    Q_OBJECT

public:
    TFormRemake(DbSession &session, Office::TFormAdvancedSearch &search, Office::TFormSearchResults &results,
                QWidget *parent = nullptr);

    // Exact PLU lookup; not found: the product search with the typed text as its PLU.
    void ButtonSearchClick();
    // The product search as it stands.
    void ButtonAdvancedSearchClick();
    // Shows the product of the PLU and a fresh branch grid; false when there is no such product.
    bool LoadProduct(const QString &plu);

    // Whether a product has been shown (the first branch row holds a branch ID).
    bool HasProduct() const;
    QString Plu() const;
    // The ticket counts typed; a cell QuantityRefusal names reads 0, so a caller checks that first.
    QList<RemakeStore::Count> Counts() const;
    // Why the typed counts cannot be taken (BranchGrid::Refusal); empty when they can.
    QString QuantityRefusal();
    // OK: refused counts keep the dialog open, with the refusal shown.
    void accept() override;

    QString ImagesPath;

    QLineEdit *Edit1 = nullptr;
    QPushButton *ButtonSearch = nullptr;
    QPushButton *ButtonAdvancedSearch = nullptr;
    QLabel *PanelPLU = nullptr;
    QLabel *PanelDescription = nullptr;
    QTableWidget *StringGrid2 = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow: focus on the PLU

private:
    // The search dialog's criteria run, the results shown; a picked PLU is looked up.
    void ShowResults();

    DbSession &m_session;
    Office::TFormAdvancedSearch &m_search;
    Office::TFormSearchResults &m_results;
};
