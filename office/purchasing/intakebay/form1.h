#pragma once

#include "office/purchasing/intakebay/goodsinstore.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TFormOrderDetails;

namespace Intakebay {

// Intakebay's window "Book Goods In": the active orders found by one of six searches, and the
// booking of a delivery against the order double-clicked (or given on the command line).
// Every database step goes through GoodsInStore on the data module's session; messages and
// dialogs through the seam.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    enum Page { PageSuppliers, PageDeliveryDate, PageOrderDate, PageOrderedBy, PageOrderNo, PageOrderRef };
    enum Column { ColNo, ColRef, ColSupplier, ColOrderedBy, ColOrderDate, ColDeliveryDate, ColOrdered, ColDelivered,
                  ColOutstanding, ColumnCount };

    // commandLineOrder: the program's first argument (the order to open), empty for none.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Connect, check the user and the right "Book Goods In" (the program ends when refused);
    // then the pickers and the four search lists.
    void FirstShow();
    void LoadSearchLists();
    // The pickers: from three calendar months before today to today.
    void SetDefaultDates(const QDate &today);

    void ShowPage(Page page);
    void SpeedButtonFindSupplierClick();
    void SpeedButtonDelDatesClick();
    void SpeedButtonFindOrderDateClick();
    void SpeedButtonFindOrderByClick();
    void SpeedButtonFindOrderNoClick();
    void SpeedButtonFindOrderRefClick();
    void FindOrders(const OrderFilter &filter);
    void ResetOrderGrid();

    // The order given on the command line: the order-number search, then the booking of the
    // listed order whose number is exactly the argument.
    void OpenCommandLineOrder();
    // The booking of the selected order (a double-click on the list).
    void StringGrid2DblClick();
    void ReceiveOrder(int row);

    const QList<ActiveOrder> &Orders() const { return m_orders; }

    QString CommandLineOrder;
    // Called with the booking dialog once it is filled, before it is shown (tests look at it).
    std::function<void(TFormOrderDetails &)> BeforeOrderDetails;

    QLabel *ImageLogo = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *PanelMessage = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QComboBox *ComboBoxSuppliers = nullptr;
    QDateEdit *DateTimePickerDelFrom = nullptr;
    QDateEdit *DateTimePickerDelTo = nullptr;
    QDateEdit *DateTimePickerOrderFrom = nullptr;
    QDateEdit *DateTimePickerOrderTo = nullptr;
    QComboBox *ComboBoxOrderedBy = nullptr;
    QComboBox *ComboBoxOrderNo = nullptr;
    QComboBox *ComboBoxOrderRef = nullptr;
    QTableWidget *StringGrid2 = nullptr;
    QLabel *PanelFound = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillOrderGrid(const QList<ActiveOrder> &orders);
    void PrintGoodsInNote(const ActiveOrder &order, const GoodsInOrder &lines, const QStringList &booked);
    void ClearHover();
    int RowOfNumber(const QString &number) const;

    QList<QToolButton *> m_images;
    QList<QFrame *> m_shapes;
    QList<ActiveOrder> m_orders;
    bool m_shown = false;
};

} // namespace Intakebay
