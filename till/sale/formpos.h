#pragma once

#include "core/money.h"
#include "till/manager/managerwindows.h"
#include "till/sale/checkout/tillcheckout.h"
#include "till/sale/poscallpoints.h"
#include "till/sale/posstartup.h"
#include "till/sale/saleinprogress.h"
#include "till/sale/scanhold.h"
#include "till/sale/tillsignon.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class LocalQueries;
class QAbstractButton;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;
class TillProductSearch;
namespace Till { class TFormAdvancedSearch; }
namespace Till { class TFormSearchResults; }

// POS's main form: the full-screen touch sale screen on which cashiers sign on and ring up
// sales. It lays out, routes the keys and shows; the work is done by plain classes that return
// their results to it: the sale in progress (SaleInProgress), the start-up (PosStartup), the
// sign-on (TillSignOn), the product look-up (TillProductSearch) and the checkout
// (TillCheckout). Keys for work still to come go to CallPoints.
//
// Life: the constructor refuses a second POS (the program then ends without a word), loads the
// settings and starts the peripherals; the first showing opens the local database, loads the
// company and branch, starts Tradepump and then, at the first paint, asks for a login and,
// when no float has been declared since the last Z read, for the float. Signing off returns to
// the login; cancelling a login ends POS and leaves xExitTradepump.txt for Tradepump.
//
// Needs the program's TDMHWS and Till::TDMDB (DMHWS, Till::DMDB) to exist before it is made.
class TFormPOS : public QWidget
{
    Q_OBJECT

    // Made before the sale, which runs its queries through it.
    std::unique_ptr<LocalQueries> m_queries;

public:
    explicit TFormPOS(QWidget *parent = nullptr);
    ~TFormPOS() override;

    // Shows the screen over the screen's available area, unless the program is already ending
    // (a second POS).
    bool Start();
    // Lays the screen out for area and keeps it there, also without a window manager to
    // maximise it: the touch keys take the largest size (up to the touch dialogs' keys) at which
    // they all fit, down to a 1024 x 768 screen, and every key's caption fits inside its key.
    void FitTo(const QRect &area);
    // The side of the sale screen's square keys on a screen area of this size.
    static int KeySizeFor(const QSize &area);
    // The font a sale-grid cell's text is drawn in: 22 points in the description, quantity and
    // line-total columns, a quantity or line total smaller where it is wider than its column
    // at that size, so that no digit is ever cut.
    static QFont SaleCellFont(const QFont &gridFont, int column, const QString &text, int columnWidth);
    bool EndRequested() const { return m_endRequested; }

    // Start-up and sign-on.
    void LoadLogo();
    void FormShow();
    void FormPaint();
    // The sign-on cycle: a new sale, the login and the float, again while the float is given up.
    void ShowLogin();
    void SetSyncFlag(bool idle) { Startup.SetSyncFlag(idle); }
    void ButtonCloseClick();

    // The sale and item entry.
    void NewSale();
    void InitTenderGrid();
    void CalcTotals();
    bool IsSaleEmpty() const { return Sale.IsSaleEmpty(); }
    void EnterPressed(int key);
    bool FindProduct();
    void VoidItem();
    void DisplayScanItem();
    void FindItem(const QString &pluCriterion);
    bool IsTendering() const;

    // The key panel.
    void KeyIn(const QString &text);
    void ButtonPad0Click(int digit);
    void ButtonPad00Click();
    void ButtonPadDotClick();
    void ButtonEnterClick();
    void ButtonClearPLUClick();
    void PanelFindItemFnClick();
    void ButtonVoidLastClick();
    // The line operations: each checks its right, then works on the sale's last line (or
    // adds one), reading the entry field.
    void ButtonQtyClick();
    void ButtonPriceShiftClick();
    void ButtonReturnItemClick();
    void ButtonOpenDeptClick();
    void ButtonDiscountClick();
    void ButtonGVItemClick();
    void ButtonVoidAllClick();
    // The manager menu; after a Z read in it the float is given up and the cashier signed off.
    void ButtonManagerClick();
    // The sale total is below zero: the tender keys pay out.
    bool IsRefund() const { return Sale.Total.isNegative(); }
    // Scans made while another window was in front, kept to be rung up when the till waits
    // for the cashier again.
    QStringList HeldScans() const;

    PosStartup Startup;
    TillSignOn SignOn;
    SaleInProgress Sale;
    // Finishing the sale: tender keys and panel, change dialog, save and receipts.
    std::unique_ptr<TillCheckout> Checkout;

    QString BranchIDText = QStringLiteral("1");
    QString TillIDText = QStringLiteral("1");
    QString ImagesPath;
    bool DataUpdated = false;
    bool LoginPending = false;
    // The sale's paper money, kept with its tenders.
    QStringList &CreditNotesToRedeem;
    QStringList &GiftVouchersToRedeem;
    QStringList &CreditNotesToIssue;
    QStringList &GiftVouchersToIssue;

    Till::TFormAdvancedSearch *FormAdvancedSearch = nullptr;
    Till::TFormSearchResults *FormSearchResults = nullptr;
    std::unique_ptr<TillProductSearch> ProductSearch;
    // Keys and events for work still to come.
    PosCallPoints CallPoints;
    // The windows the manager menu opens (journal, X read, Z read), handed to each menu.
    ManagerWindows ManagerMenuWindows;
    // Run once the local database is open: finishes a Z read the till was stopped in after it
    // had closed its period; true when there was one (the float is then given up).
    std::function<bool()> FinishStoppedZRead;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Only the logo's double click: the form's keys go through FormKeyDown.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The form sees every key first: Enter looks up the entry, unless the sale is tendering.
    bool FormKeyDown(QKeyEvent *event);
    // Top bar.
    QFrame *PanelTop = nullptr;
    QLabel *ImageLogo = nullptr;
    QLabel *ImageDefault = nullptr;
    QLabel *LabelTitle = nullptr;
    QLabel *LabelPeripherals = nullptr;
    QLabel *LabelTill = nullptr;
    QLabel *LabelBranch = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    // Sale grid and totals.
    QTableWidget *StringGrid1 = nullptr;
    QLabel *PanelTransactionSubTotal = nullptr;
    QLabel *PanelTransactionItems = nullptr;
    QLabel *PanelTransactionDiscount = nullptr;
    QLabel *PanelTransactionEuro = nullptr;
    QFrame *PanelTenders = nullptr;
    // Key panel.
    QLineEdit *EditPLU = nullptr;
    QAbstractButton *ButtonClearPLU = nullptr;
    QList<QAbstractButton *> ButtonPad;  // ButtonPad0 ... ButtonPad9
    QAbstractButton *ButtonPad00 = nullptr;
    QAbstractButton *ButtonPadDot = nullptr;
    QAbstractButton *ButtonEnter = nullptr;
    QAbstractButton *ButtonQty = nullptr;
    QAbstractButton *ButtonPriceShift = nullptr;
    QAbstractButton *ButtonReturnItem = nullptr;
    QAbstractButton *ButtonOpenDept = nullptr;
    QAbstractButton *ButtonDiscount = nullptr;
    QAbstractButton *ButtonGVItem = nullptr;
    QAbstractButton *ButtonVoidLast = nullptr;
    QAbstractButton *ButtonVoidAll = nullptr;
    QAbstractButton *ButtonManager = nullptr;
    QAbstractButton *ButtonFind = nullptr;
    QAbstractButton *ButtonBlank = nullptr;
    QAbstractButton *ButtonBlank2 = nullptr;
    QWidget *m_keyPanel = nullptr;
    QGridLayout *m_keyGrid = nullptr;

    void buildScreen();
    QWidget *buildTopBar();
    QWidget *buildSalePanel();
    QWidget *buildKeyPanel();
    void showSale();
    TillCheckout::Screen checkoutScreen();
    void showTendering(bool tendering);
    void lineAdded();
    void showSetup(const PosStartup::Setup &setup);
    // The touch list of NAME=ID items; the chosen item, nothing when the list is empty (the
    // message given is shown) or none was chosen (an error is logged).
    // The ID of the item chosen; its name is read again by it (the list's text is for display).
    struct Choice
    {
        QString value;
    };
    std::optional<Choice> chooseItem(const QStringList &items, const QString &title, const QString &noneMessage);
    // The touch list of a PARAMETERS type's reasons; the reason's name.
    std::optional<QString> chooseReason(const QString &type, const QString &title, const QString &noneMessage);
    // The entry field shows the sale total, selected: a refused discount.
    void offerTotalAsEntry();
    void showMessage(const QString &text);
    // Scans kept while another window was in front: rung up, or, while the sale is tendered,
    // told to the cashier as not rung up.
    void ringUpHeldScans(const QList<ScanHold::Kept> &kept);
    // Signing off: the kept scans belong to no sale now.
    void tellHeldScansNotRungUp();
    void requestEnd();
    // Signs the cashier off (after Close or a Z read), the sale on the screen voided.
    void signOff(const QString &how);
    // Writes the sale on the screen to the till log as voided; nothing when it is empty.
    void recordVoidedSale(const QString &how);
    void displayMessage(const QString &key);
    void displayIdleText();

    bool m_secondInstance = false;
    bool m_endRequested = false;
    bool m_shown = false;
    bool m_painted = false;
    std::unique_ptr<ScanHold> m_scanHold;
};
