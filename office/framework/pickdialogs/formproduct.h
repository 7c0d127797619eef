#pragma once

#include <QDialog>

class DbFields;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The read-only details of one product, opened from an order or return line. It runs no
// query: the caller fills it (Fill takes one PRODUCTS row), shows it through Dialogs::exec and
// closes it with Close.
class TFormProduct : public QDialog
{
    Q_OBJECT

public:
    explicit TFormProduct(QWidget *parent = nullptr);

    // Every field from the row (prices and VAT rate as "0.00"), the external barcode included,
    // and the picture imagesPath + PLU + ".JPG" through the data module (shown only when
    // pictures are on and the file is there).
    void Fill(const DbFields &product, const QString &imagesPath);

    QLabel *PanelTop = nullptr;
    QLineEdit *EditSupplier = nullptr;
    QLineEdit *EditPLU = nullptr;
    QLineEdit *EditSKU = nullptr;
    QLineEdit *EditDescription = nullptr;
    QLineEdit *EditSerialNo = nullptr;
    QLineEdit *EditExternalBarcode = nullptr;
    QLineEdit *EditCategory = nullptr;
    QLineEdit *EditDepartment = nullptr;
    QLineEdit *EditBrand = nullptr;
    QLineEdit *EditVATRate = nullptr;
    QLineEdit *EditCostPrice = nullptr;
    QLineEdit *EditRetailPrice = nullptr;
    QTextEdit *MemoComments = nullptr;
    QLabel *PanelImage = nullptr;  // "No Image Available" behind the picture
    QLabel *Image1 = nullptr;
    QPushButton *BitBtn1 = nullptr;  // Close
};
