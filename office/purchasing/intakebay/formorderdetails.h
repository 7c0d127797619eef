#pragma once

#include "office/purchasing/intakebay/goodsinstore.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Order Details:": one order's header and lines with the quantities ordered, delivered and
// outstanding, and the "Book In:" column the user types the delivered quantities into.
class TFormOrderDetails : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColPlu, ColSku, ColBrand, ColExternal, ColSerialNo, ColDescription, ColOrdered, ColDelivered,
                  ColOutstanding, ColBookIn, ColHidden, ColumnCount };

    explicit TFormOrderDetails(QWidget *parent = nullptr);

    // Two rows, the headers, every cell empty; then one row per line.
    void ResetGrid();
    void FillLines(const QList<GoodsInLine> &lines);
    // The "Book In:" texts, one per line.
    QStringList BookInTexts() const;
    int LineCount() const;

    // Every line still outstanding gets its outstanding quantity to book.
    void ButtonBookAllAsDeliveredClick();
    // Enter: the next line's "Book In:".
    void NextBookIn();
    // OK: every "Book In:" must be a quantity; the first that is not is refused, quoted, and
    // the window stays open on its cell with everything typed.
    void ButtonOKClick();
    // The row of the first "Book In:" text that is no quantity, or -1.
    int RefusedRow() const;

    QLabel *PanelSupplier = nullptr;
    QLabel *PanelOrderNo = nullptr;
    QLabel *PanelOrderRef = nullptr;
    QLabel *PanelOrderDate = nullptr;
    QLabel *PanelOrderedBy = nullptr;
    QLabel *PanelComment = nullptr;
    QLabel *PanelDeliveryDate = nullptr;
    QLabel *PanelStatus = nullptr;
    QTableWidget *StringGrid2 = nullptr;
    QCheckBox *CheckBoxBarCodes = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonBookAllAsDelivered = nullptr;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow
};
