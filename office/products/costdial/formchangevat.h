#pragma once

#include "office/products/costdial/pricegridmodel.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class NameIdComboBox;
class QPushButton;
class QTableView;
class VatListModel;

// "Change VAT Rates": gives the products chosen in its list another VAT rate. It works on a
// copy of the price grid; after a change the copy's VAT cells show the new rate (the price
// grid keeps the old ones until the next search). Stays open for further changes until Cancel.
class TFormChangeVAT : public QDialog
{
    Q_OBJECT

public:
    explicit TFormChangeVAT(QWidget *parent = nullptr);
    ~TFormChangeVAT() override;

    // Connects, fills the VAT list and the copy, and shows the dialog; false when the
    // connection failed (shown by the data module) and nothing was shown.
    bool Execute(const QList<PriceRow> &grid);
    void LoadVATList();
    void CopyProducts(const QList<PriceRow> &grid);
    void BitBtnOKClick();

    // The PLUs of the selected list rows, in list order.
    QStringList SelectedPLUs() const;
    // Selects list rows (tests and keyboard use alike).
    void SelectRows(const QList<int> &rows);

    NameIdComboBox *ComboBoxVAT = nullptr;
    QTableView *ListViewProd = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    QList<PriceRow> StringGridItems;

private:
    VatListModel *m_list = nullptr;
};
