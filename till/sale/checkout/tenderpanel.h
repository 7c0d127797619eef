#pragma once

#include "core/money.h"

#include <QList>
#include <QObject>

class QAbstractButton;
class QFrame;
class QBoxLayout;
class QLabel;
class QTableWidget;
class QWidget;
class TenderGrid;

// The tender panel of the sale screen (it takes the sale grid's place while a sale is
// tendered): the tender grid, the outstanding amount, Up and Down, and Void Tenders; and the
// tender keys of the key panel (fast cash, Cash, Cheque, Card, Credit Note, Gift Voucher), which
// stay on the screen.
class TenderPanel : public QObject
{
    Q_OBJECT

public:
    static constexpr int LabelWidth = 300;
    static constexpr int AmountWidth = 180;
    static constexpr int PageRows = 10;

    explicit TenderPanel(QObject *parent = nullptr);

    // Fills the sale screen's tender panel frame.
    void BuildPanel(QFrame *panelTenders);
    // Adds the tender keys to the key panel as one row: Cash, Cheque, Card, Credit Note, Gift
    // Voucher, then fast cash.
    void BuildKeys(QWidget *parent, QBoxLayout *keyPanel);

    // The tender grid and the outstanding amount as they stand ("0.00", a minus sign when
    // negative).
    void Show(const TenderGrid &grid, const Money &outstanding);
    // The panel (white) and Void Tenders shown or hidden; the grid's column widths set.
    void ShowTenders(bool flag);

    // Ten rows up or down in the tender grid, not past its ends.
    void ButtonTendUpClick();
    void ButtonTendDownClick();

    QFrame *PanelTenders = nullptr;
    QTableWidget *StringGridTenders = nullptr;
    QLabel *PanelTendSubTotal = nullptr;
    QAbstractButton *ButtonTendUp = nullptr;
    QAbstractButton *ButtonTendDown = nullptr;
    QAbstractButton *ButtonVoidTend = nullptr;

    QAbstractButton *ButtonFCash50 = nullptr;
    QAbstractButton *ButtonFCash20 = nullptr;
    QAbstractButton *ButtonFCash10 = nullptr;
    QAbstractButton *ButtonFCash5 = nullptr;
    QAbstractButton *ButtonTendCash = nullptr;
    QAbstractButton *ButtonTendCheq = nullptr;
    QAbstractButton *ButtonTendCard = nullptr;
    QAbstractButton *ButtonTendCNote = nullptr;
    QAbstractButton *ButtonTendGiftV = nullptr;

private:
    void moveCurrentRow(int rows);
};
