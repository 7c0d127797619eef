#include "till/sale/formpos.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/keypreview.h"
#include "common/forms/look.h"
#include "platform/files/paths.h"
#include "till/foundation/cardterminal/pdqgeneral.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/fittedtext.h"
#include "till/foundation/formsimplelist.h"
#include "till/foundation/peripherals/phcustdisplay.h"
#include "till/foundation/touchlook.h"
#include "till/manager/formmanager.h"
#include "till/sale/formadvancedsearch.h"
#include "till/sale/formsearchresults.h"
#include "till/sale/localqueries.h"
#include "till/sale/moneytext.h"
#include "till/sale/productpicture.h"
#include "till/sale/salegrid.h"
#include "till/sale/scanhold.h"
#include "till/sale/tillfloat.h"
#include "till/sale/tillproductsearch.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Caption = QStringLiteral("Message");
constexpr int ScreenColour = 16768477;
constexpr int LogoWidth = 165;
constexpr int LogoHeight = 79;
constexpr int GridRowHeight = 72;
constexpr int CellMargin = 2;  // text in from a cell's left and right edges
// The key panel: six key columns (three function keys, the three of the pad) with a gap between,
// and eight rows of keys (the entry with its Clear key, five rows of the grid, two of tender keys).
constexpr int KeyColumns = 6;
constexpr int KeyRows = 8;
constexpr int KeySpacing = 6;
constexpr int PadGap = 16;
constexpr int BodyMargin = 8;

// The sale screen's queries go through the till's data module, which logs a failure and shows
// it to the cashier.
class DataModuleQueries : public LocalQueries
{
public:
    explicit DataModuleQueries(Till::TDMDB &db)
        : LocalQueries(db.SessionLocal)
        , m_db(db)
    {
    }

    bool run(const QString &sql, const DbParams &values, DbQuery &query) override
    {
        return m_db.RunQuery(sql, values, query);
    }

private:
    Till::TDMDB &m_db;
};

// The sale grid's cells: white, black text on one line, the product's picture in the first
// column and large text in the description, quantity and line-total columns.
class SaleGridDelegate : public QStyledItemDelegate
{
public:
    explicit SaleGridDelegate(TFormPOS *form)
        : QStyledItemDelegate(form)
        , m_form(form)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect rect = option.rect;
        painter->save();
        painter->fillRect(rect, Qt::white);
        const QRect textRect = rect.adjusted(CellMargin, 0, -CellMargin, 0);
        QString text = index.data().toString();
        const QFont font = TFormPOS::SaleCellFont(option.font, index.column(), text, rect.width());
        // A description is a name, and may be cut; figures never are (SaleCellFont).
        if (index.column() == SaleGrid::Description)
            text = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
        painter->setFont(font);
        painter->setPen(Qt::black);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (index.column() == SaleGrid::Picture) {
            // Read from disk at every paint: a picture delivered meanwhile shows at once.
            const QList<SaleLine> &lines = m_form->Sale.Lines();
            const QString plu = index.row() < lines.size() ? lines.at(index.row()).plu : QString();
            const QString file = ProductPicture::find(m_form->ImagesPath, plu);
            QImage picture;
            if (!file.isEmpty() && picture.load(file))
                painter->drawImage(QRect(rect.left() + 1, rect.top() + 1, 68, 68), picture);
        }
        painter->restore();
    }

private:
    TFormPOS *m_form;
};

QString notRungUp(const QString &code)
{
    return QStringLiteral("This item was scanned while another window was open and has not been rung up: ") + code;
}

QPixmap builtInLogo()
{
    QPixmap logo(LogoWidth, LogoHeight);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setPen(QColor(0, 0, 128));
    painter.setFont(Look::verdana(30, true));
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("Vextor"));
    return logo;
}

} // namespace

TFormPOS::TFormPOS(QWidget *parent)
    : QWidget(parent)
    , m_queries(std::make_unique<DataModuleQueries>(*Till::DMDB))
    , Startup(*DMHWS, *Till::DMDB)
    , SignOn(*DMHWS, *Till::DMDB)
    , Sale(*m_queries)
    , Checkout(std::make_unique<TillCheckout>(*DMHWS, *Till::DMDB, checkoutScreen(), Sale.Outstanding))
    , CreditNotesToRedeem(Checkout->Tenders().PaperMoney.CreditNotesToRedeem)
    , GiftVouchersToRedeem(Checkout->Tenders().PaperMoney.GiftVouchersToRedeem)
    , CreditNotesToIssue(Checkout->Tenders().PaperMoney.CreditNotesToIssue)
    , GiftVouchersToIssue(Checkout->Tenders().PaperMoney.GiftVouchersToIssue)
{
    setObjectName(QStringLiteral("FormPOS"));
    setWindowTitle(QStringLiteral("Vextor POS"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    Look::fillBackground(this, vclColour(ScreenColour));
    buildScreen();
    new KeyPreview(this, [this](QKeyEvent *event) { return FormKeyDown(event); });

    BranchIDText = QStringLiteral("1");
    TillIDText = QStringLiteral("1");
    if (!Startup.ClaimSingleInstance()) {
        // Another POS runs on this PC: end without a word, having touched nothing.
        m_secondInstance = true;
        requestEnd();
        close();
        return;
    }

    m_scanHold = std::make_unique<ScanHold>(this, [this](const QStringList &codes) { ringUpHeldScans(codes); });

    SaleInProgress::Hooks hooks;
    hooks.showMessage = [this](const QString &text) { showMessage(text); };
    hooks.initTenderGrid = [this] { InitTenderGrid(); };
    hooks.lineAmountLimit = [] { return DMHWS->Settings->TenderLimit; };
    Sale.setHooks(hooks);
    CreditNotesToRedeem.clear();
    GiftVouchersToRedeem.clear();
    CreditNotesToIssue.clear();
    GiftVouchersToIssue.clear();
    LabelPeripherals->show();
    showSetup(Startup.LoadPOSSetup());
    ImagesPath = DMHWS->Settings->GetImagesPath();
    LoadLogo();
    // An update that could not be applied has told the cashier; the till sells on its last data.
    DataUpdated = Startup.UpdateFromPoll() == TMasterDataUpdate::Result::Updated;
    LoginPending = false;
}

TFormPOS::~TFormPOS()
{
    DMHWS->ShowDisplayClock();
    if (DMHWS->PDQ)
        DMHWS->PDQ->Logout();
    CreditNotesToRedeem.clear();
    GiftVouchersToRedeem.clear();
    CreditNotesToIssue.clear();
    GiftVouchersToIssue.clear();
}

// ---------------------------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------------------------

void TFormPOS::buildScreen()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    auto *body = new QHBoxLayout;
    body->setContentsMargins(BodyMargin, BodyMargin, BodyMargin, BodyMargin);
    body->addWidget(buildSalePanel(), 1);
    body->addSpacing(BodyMargin);
    body->addWidget(buildKeyPanel());
    layout->addLayout(body, 1);

    FormAdvancedSearch = new Till::TFormAdvancedSearch(this);
    FormSearchResults = new Till::TFormSearchResults(this);
    ProductSearch = std::make_unique<TillProductSearch>(*DMHWS, *Till::DMDB, *FormAdvancedSearch, *FormSearchResults);
}

QWidget *TFormPOS::buildTopBar()
{
    PanelTop = new QFrame(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFixedHeight(LogoHeight + 10);
    Look::fillBackground(PanelTop, Qt::white);
    auto *bar = new QHBoxLayout(PanelTop);
    bar->setContentsMargins(5, 5, 5, 5);

    ImageLogo = new QLabel(PanelTop);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageDefault = new QLabel(PanelTop);
    ImageDefault->setObjectName(QStringLiteral("ImageDefault"));
    ImageDefault->setPixmap(builtInLogo());
    for (QLabel *image : {ImageLogo, ImageDefault}) {
        image->setFixedSize(LogoWidth, LogoHeight);
        image->setAlignment(Qt::AlignCenter);
        bar->addWidget(image);
    }
    ImageLogo->hide();
    ImageLogo->installEventFilter(this);

    LabelTitle = new QLabel(QStringLiteral("Point Of Sale"), PanelTop);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setFont(Look::verdana(36, true));
    bar->addWidget(LabelTitle, 1, Qt::AlignCenter);

    LabelPeripherals = new QLabel(QStringLiteral("NO PERIPHERALS"), PanelTop);
    LabelPeripherals->setObjectName(QStringLiteral("LabelPeripherals"));
    LabelPeripherals->setFont(Look::verdana(20, true));
    LabelPeripherals->setStyleSheet(QStringLiteral("color: red;"));
    LabelPeripherals->hide();
    bar->addWidget(LabelPeripherals);

    LabelTill = new QLabel(PanelTop);
    LabelTill->setObjectName(QStringLiteral("LabelTill"));
    LabelTill->hide();
    LabelBranch = new QLabel(PanelTop);
    LabelBranch->setObjectName(QStringLiteral("LabelBranch"));
    LabelBranch->hide();

    ButtonClose = TouchLook::pictureKey(PanelTop, QStringLiteral("ButtonClose"),
                                        style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    bar->addWidget(ButtonClose);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormPOS::ButtonCloseClick);
    return PanelTop;
}

QFont TFormPOS::SaleCellFont(const QFont &gridFont, int column, const QString &text, int columnWidth)
{
    QFont font = gridFont;
    if (column >= SaleGrid::Description && column <= SaleGrid::LineTotal)
        font.setPointSize(22);
    // A quantity or an amount wider than its column is drawn smaller, never cut.
    if (column == SaleGrid::Quantity || column == SaleGrid::LineTotal)
        font = FittedText::fontFor(font, text, columnWidth - 2 * CellMargin);
    return font;
}

QWidget *TFormPOS::buildSalePanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    StringGrid1 = new QTableWidget(panel);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(SaleGrid::ColumnCount);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(72);
    StringGrid1->setColumnWidth(SaleGrid::Description, 250);
    StringGrid1->setColumnWidth(SaleGrid::LineTotal, 130);
    for (int column = SaleGrid::Plu; column < SaleGrid::ColumnCount; ++column)
        StringGrid1->setColumnHidden(column, true);
    // The description gives way, so the quantity and the line total always show at the right.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(72);
    StringGrid1->horizontalHeader()->setSectionResizeMode(SaleGrid::Description, QHeaderView::Stretch);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    // Display only: the cashier works on the sale through the keys.
    StringGrid1->setAttribute(Qt::WA_TransparentForMouseEvents);
    StringGrid1->setItemDelegate(new SaleGridDelegate(this));
    layout->addWidget(StringGrid1, 1);

    // The tender panel takes the grid's place while a sale is tendered.
    PanelTenders = new QFrame(panel);
    PanelTenders->setObjectName(QStringLiteral("PanelTenders"));
    PanelTenders->hide();
    layout->addWidget(PanelTenders, 1);
    Checkout->BuildTenderPanel(PanelTenders);

    auto *totals = new QHBoxLayout;
    auto *itemsLabel = new QLabel(QStringLiteral("Items"), panel);
    itemsLabel->setFont(Look::verdana(24, true));
    PanelTransactionItems = new FittedLabel(QStringLiteral("0"), panel);
    PanelTransactionItems->setObjectName(QStringLiteral("PanelTransactionItems"));
    PanelTransactionItems->setFont(Look::verdana(30, true));
    auto *totalLabel = new QLabel(QStringLiteral("Total"), panel);
    totalLabel->setFont(Look::verdana(30, true));
    PanelTransactionSubTotal = new FittedLabel(QStringLiteral("0.00"), panel);
    PanelTransactionSubTotal->setObjectName(QStringLiteral("PanelTransactionSubTotal"));
    PanelTransactionSubTotal->setFont(Look::verdana(40, true));
    PanelTransactionSubTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long total takes the room there is, drawn smaller when it must be; it never widens the
    // screen and is never cut.
    PanelTransactionDiscount = new QLabel(QStringLiteral("0.00"), panel);
    PanelTransactionDiscount->setObjectName(QStringLiteral("PanelTransactionDiscount"));
    PanelTransactionDiscount->hide();
    PanelTransactionEuro = new QLabel(QStringLiteral("0.00"), panel);
    PanelTransactionEuro->setObjectName(QStringLiteral("PanelTransactionEuro"));
    PanelTransactionEuro->hide();
    totals->addWidget(itemsLabel);
    totals->addWidget(PanelTransactionItems);
    totals->addStretch();
    totals->addWidget(totalLabel);
    totals->addWidget(PanelTransactionSubTotal);
    layout->addLayout(totals);
    return panel;
}

QWidget *TFormPOS::buildKeyPanel()
{
    auto *panel = new QWidget(this);
    m_keyPanel = panel;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KeySpacing);

    auto *entry = new QHBoxLayout;
    EditPLU = new QLineEdit(panel);
    EditPLU->setObjectName(QStringLiteral("EditPLU"));
    EditPLU->setFont(Look::verdana(35));
    TouchLook::highlightFocus(EditPLU);  // EditPLUEnter, EditPLUExit
    ButtonClearPLU = TouchLook::saleKey(panel, QStringLiteral("ButtonClearPLU"), QStringLiteral("Clear"));
    entry->addWidget(EditPLU, 1);
    entry->addWidget(ButtonClearPLU);
    layout->addLayout(entry);

    auto *keys = new QGridLayout;
    m_keyGrid = keys;
    keys->setSpacing(KeySpacing);
    ButtonQty = TouchLook::saleKey(panel, QStringLiteral("ButtonQty"), QStringLiteral("Quantity"));
    ButtonPriceShift = TouchLook::saleKey(panel, QStringLiteral("ButtonPriceShift"), QStringLiteral("Price\nShift"));
    ButtonReturnItem = TouchLook::saleKey(panel, QStringLiteral("ButtonReturnItem"), QStringLiteral("Return\nItem"));
    ButtonOpenDept = TouchLook::saleKey(panel, QStringLiteral("ButtonOpenDept"), QStringLiteral("Open\nDepartment"));
    ButtonDiscount = TouchLook::saleKey(panel, QStringLiteral("ButtonDiscount"), QStringLiteral("Discount"));
    ButtonGVItem = TouchLook::saleKey(panel, QStringLiteral("ButtonGVItem"), QStringLiteral("Gift\nVoucher\nSale"));
    ButtonVoidLast = TouchLook::saleKey(panel, QStringLiteral("ButtonVoidLast"), QStringLiteral("-"));
    ButtonVoidAll = TouchLook::saleKey(panel, QStringLiteral("ButtonVoidAll"), QStringLiteral("Void\nAll"));
    ButtonManager = TouchLook::saleKey(panel, QStringLiteral("ButtonManager"), QStringLiteral("Manager"));
    ButtonFind = TouchLook::saleKey(panel, QStringLiteral("ButtonFind"), QStringLiteral("Find"));
    ButtonBlank = TouchLook::saleKey(panel, QStringLiteral("ButtonBlank"), QString());
    ButtonBlank2 = TouchLook::saleKey(panel, QStringLiteral("ButtonBlank2"), QString());
    const QList<QAbstractButton *> functions = {ButtonQty,     ButtonPriceShift, ButtonReturnItem, ButtonOpenDept,
                                                ButtonDiscount, ButtonGVItem,    ButtonVoidLast,   ButtonVoidAll,
                                                ButtonManager,  ButtonFind,      ButtonBlank,      ButtonBlank2};
    for (int i = 0; i < functions.size(); ++i)
        keys->addWidget(functions[i], i / 3, i % 3);
    for (int digit = 0; digit <= 9; ++digit)
        ButtonPad.append(TouchLook::saleKey(panel, QStringLiteral("ButtonPad%1").arg(digit), QString::number(digit)));
    ButtonPad00 = TouchLook::saleKey(panel, QStringLiteral("ButtonPad00"), QStringLiteral("00"));
    ButtonPadDot = TouchLook::saleKey(panel, QStringLiteral("ButtonPadDot"), QStringLiteral("."));
    ButtonEnter = TouchLook::saleKey(panel, QStringLiteral("ButtonEnter"), QStringLiteral("Enter"));
    const int padColumn = 4;
    const int pad[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            keys->addWidget(ButtonPad[pad[r][c]], r, padColumn + c);
    }
    keys->addWidget(ButtonPad[0], 3, padColumn);
    keys->addWidget(ButtonPad00, 3, padColumn + 1);
    keys->addWidget(ButtonPadDot, 3, padColumn + 2);
    keys->addWidget(ButtonEnter, 4, padColumn, 1, 3, Qt::AlignCenter);
    keys->setColumnMinimumWidth(3, PadGap);
    layout->addLayout(keys);
    Checkout->BuildTenderKeys(panel, layout);
    Checkout->SetEntryField(EditPLU);
    layout->addStretch();

    for (int digit = 0; digit <= 9; ++digit)
        connect(ButtonPad[digit], &QAbstractButton::clicked, this, [this, digit] { ButtonPad0Click(digit); });
    connect(ButtonPad00, &QAbstractButton::clicked, this, &TFormPOS::ButtonPad00Click);
    connect(ButtonPadDot, &QAbstractButton::clicked, this, &TFormPOS::ButtonPadDotClick);
    connect(ButtonEnter, &QAbstractButton::clicked, this, &TFormPOS::ButtonEnterClick);
    connect(ButtonClearPLU, &QAbstractButton::clicked, this, &TFormPOS::ButtonClearPLUClick);
    connect(ButtonFind, &QAbstractButton::clicked, this, &TFormPOS::PanelFindItemFnClick);
    connect(ButtonVoidLast, &QAbstractButton::clicked, this, &TFormPOS::ButtonVoidLastClick);
    connect(ButtonQty, &QAbstractButton::clicked, this, &TFormPOS::ButtonQtyClick);
    connect(ButtonPriceShift, &QAbstractButton::clicked, this, &TFormPOS::ButtonPriceShiftClick);
    connect(ButtonReturnItem, &QAbstractButton::clicked, this, &TFormPOS::ButtonReturnItemClick);
    connect(ButtonOpenDept, &QAbstractButton::clicked, this, &TFormPOS::ButtonOpenDeptClick);
    connect(ButtonDiscount, &QAbstractButton::clicked, this, &TFormPOS::ButtonDiscountClick);
    connect(ButtonGVItem, &QAbstractButton::clicked, this, &TFormPOS::ButtonGVItemClick);
    connect(ButtonVoidAll, &QAbstractButton::clicked, this, &TFormPOS::ButtonVoidAllClick);
    connect(ButtonManager, &QAbstractButton::clicked, this, &TFormPOS::ButtonManagerClick);
    connect(ButtonBlank, &QAbstractButton::clicked, this, [this] { PosCallPoints::call(CallPoints.blankKey); });
    connect(ButtonBlank2, &QAbstractButton::clicked, this, [this] { PosCallPoints::call(CallPoints.blank2Key); });
    return panel;
}

void TFormPOS::showSale()
{
    // The grid is a view of the sale's lines: filled from them, never read back.
    const QList<QStringList> rows = SaleGrid::rows(Sale.Lines());
    StringGrid1->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < SaleGrid::ColumnCount; ++column) {
            QTableWidgetItem *item = StringGrid1->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                StringGrid1->setItem(row, column, item);
            }
            item->setText(rows.at(row).at(column));
        }
    }
    PanelTransactionSubTotal->setText(Sale.SubTotalText());
    PanelTransactionItems->setText(Sale.ItemsText());
    PanelTransactionDiscount->setText(Sale.DiscountText());
    PanelTransactionEuro->setText(Sale.EuroText());
}

// ---------------------------------------------------------------------------------------------
// Start-up and sign-on
// ---------------------------------------------------------------------------------------------

bool TFormPOS::Start()
{
    if (m_endRequested)
        return false;
    // Till PCs often run X without a window manager: nobody else would size the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        FitTo(screen->availableGeometry());
    showMaximized();
    return true;
}

int TFormPOS::KeySizeFor(const QSize &area)
{
    // The key panel takes at most half the width beside the margins; the rows share the height
    // under the top bar.
    const int panelWidth = (area.width() - 3 * BodyMargin) / 2;
    const int byWidth = (panelWidth - PadGap - KeyColumns * KeySpacing) / KeyColumns;
    const int panelHeight = area.height() - (LogoHeight + 10) - 2 * BodyMargin;
    const int byHeight = (panelHeight - KeyRows * KeySpacing) / KeyRows;
    return std::min({int(TouchLook::KeySize), byWidth, byHeight});
}

void TFormPOS::FitTo(const QRect &area)
{
    const int keySize = KeySizeFor(area.size());
    for (QWidget *holder : {m_keyPanel, static_cast<QWidget *>(PanelTenders)}) {
        for (QAbstractButton *key : holder->findChildren<QAbstractButton *>()) {
            key->setFixedSize(keySize, keySize);
            TouchLook::fitCaption(key);
        }
    }
    // Keys hidden while tendering keep their cells: the others stay where the cashier knows them.
    for (int column = 0; column < m_keyGrid->columnCount(); ++column)
        if (column != 3)
            m_keyGrid->setColumnMinimumWidth(column, keySize);
    for (int row = 0; row < m_keyGrid->rowCount(); ++row)
        m_keyGrid->setRowMinimumHeight(row, keySize);
    setFixedSize(area.size());
    move(area.topLeft());
}

void TFormPOS::requestEnd()
{
    m_endRequested = true;
    if (PosOutside::current().endProgram)
        PosOutside::current().endProgram();
}

void TFormPOS::showSetup(const PosStartup::Setup &setup)
{
    BranchIDText = setup.branchText;
    TillIDText = setup.tillText;
    LabelTill->setText(TillIDText);
    LabelBranch->setText(QStringLiteral("Branch (") + BranchIDText + QStringLiteral(")"));
    LabelPeripherals->setVisible(!setup.peripheralsStarted);
}

void TFormPOS::LoadLogo()
{
    ImageLogo->hide();
    const QString file = Paths::findCaseInsensitive(ImagesPath, QStringLiteral("Logo.jpg"));
    if (!file.isEmpty()) {
        QPixmap logo;
        if (logo.load(file)) {
            ImageLogo->setPixmap(logo.scaled(LogoWidth, LogoHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            ImageLogo->show();
        } else {
            DMHWS->LogException(QStringLiteral("The logo could not be read: ") + file);
        }
    }
    ImageDefault->setVisible(ImageLogo->isHidden());
}

void TFormPOS::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormPOS::FormShow()
{
    if (m_secondInstance)
        return;
    if (!Startup.ConnectLocalDB()) {
        requestEnd();
        return;
    }
    if (FinishStoppedZRead && FinishStoppedZRead())
        SignOn.SaveFloat(TillFloat::none());
    Checkout->LoadReceiptText();
    Sale.LoadEuroRate();
    Startup.LoadCompanyInfo(BranchIDText);
    // Paper money that earlier sales could not send waits no longer than the next start.
    Checkout->PaperMoney().SendQueued();
    NewSale();
    Startup.StartCardTerminal();
    Startup.StartTradepump();
    LoginPending = true;
    update();
}

void TFormPOS::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    m_painted = true;
    FormPaint();
}

void TFormPOS::FormPaint()
{
    if (!LoginPending)
        return;
    LoginPending = false;
    // The login is a modal form: it opens once this paint is over.
    QMetaObject::invokeMethod(this, &TFormPOS::ShowLogin, Qt::QueuedConnection);
}

void TFormPOS::ShowLogin()
{
    bool signOnAgain = true;
    while (signOnAgain) {
        tellHeldScansNotRungUp();
        NewSale();
        displayMessage(QStringLiteral("login"));
        if (!SignOn.Login(this)) {
            Startup.WriteExitFlag();
            requestEnd();
        }
        // Giving up the float signs the cashier off: the login comes again.
        signOnAgain = !SignOn.CheckFloat(this);
        if (!signOnAgain)
            SetSyncFlag(true);
    }
}

void TFormPOS::ButtonCloseClick()
{
    Till::DMDB->ClearUser();
    ShowLogin();
}

// ---------------------------------------------------------------------------------------------
// The sale and item entry
// ---------------------------------------------------------------------------------------------

void TFormPOS::NewSale()
{
    Sale.Outstanding = Money();
    InitTenderGrid();
    Sale.NewSale();
    showSale();
    EditPLU->clear();
    EditPLU->setFocus();
    // Before the screen's first paint the display greets instead.
    if (m_painted)
        displayMessage(QStringLiteral("new sale"));
    else
        displayIdleText();
}

void TFormPOS::InitTenderGrid()
{
    // The tender panel starts afresh: no tenders and no paper money.
    Checkout->Tenders().InitTenderGrid();
}

TillCheckout::Screen TFormPOS::checkoutScreen()
{
    TillCheckout::Screen screen;
    screen.isSaleEmpty = [this] { return Sale.IsSaleEmpty(); };
    screen.saleTotal = [this] { return Sale.Total; };
    screen.calcTotals = [this] { CalcTotals(); };
    screen.fillSale = [this](FinishedSale &sale) {
        sale.lines = Sale.Lines();
        sale.subTotal = Sale.Total;
        sale.euro = Sale.Euro;
        sale.items = Sale.Items;
        sale.discount = Sale.Discount;
    };
    screen.newSale = [this] { NewSale(); };
    screen.showTenders = [this](bool tendering) { showTendering(tendering); };
    screen.setSyncFlag = [this](bool idle) { SetSyncFlag(idle); };
    screen.setEnabled = [this](bool enabled) { setEnabled(enabled); };
    screen.window = this;
    return screen;
}

void TFormPOS::showTendering(bool tendering)
{
    // The tender panel takes the sale grid's place; the keys that change the sale go.
    StringGrid1->setVisible(!tendering);
    for (QAbstractButton *key : {ButtonFind, ButtonBlank, ButtonBlank2, ButtonGVItem, ButtonManager, ButtonQty,
                                 ButtonPriceShift, ButtonReturnItem, ButtonOpenDept, ButtonDiscount, ButtonVoidAll,
                                 ButtonClose})
        key->setVisible(!tendering);
}

bool TFormPOS::IsTendering() const
{
    return !PanelTenders->isHidden();
}

void TFormPOS::CalcTotals()
{
    Sale.CalcTotals();
    showSale();
    EditPLU->clear();
}

bool TFormPOS::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || IsTendering())
        return false;
    EnterPressed(key);
    return true;
}

void TFormPOS::closeEvent(QCloseEvent *event)
{
    PosCallPoints::call(CallPoints.screenClosing);
    QWidget::closeEvent(event);
}

bool TFormPOS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageLogo && event->type() == QEvent::MouseButtonDblClick)
        PosCallPoints::call(CallPoints.logoDoubleClick);
    return QWidget::eventFilter(watched, event);
}

void TFormPOS::EnterPressed(int key)
{
    if (IsTendering() || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    if (!EditPLU->text().isEmpty()) {
        if (!FindProduct()) {
            showMessage(QStringLiteral("Invalid Product!"));
            EditPLU->setFocus();
            EditPLU->clear();
        }
    } else if (Sale.IsSaleEmpty()) {
        showMessage(QStringLiteral("Please add some items to the Transaction!"));
    }
}

bool TFormPOS::FindProduct()
{
    const SaleInProgress::Lookup lookup = Sale.FindProduct(EditPLU->text(), QDate::currentDate());
    switch (lookup.result) {
    case SaleInProgress::LookupResult::Added:
        lineAdded();
        return true;
    case SaleInProgress::LookupResult::SearchAsked:
        FindItem(lookup.searchCriterion);
        return true;
    case SaleInProgress::LookupResult::Refused:
        showMessage(lookup.refusal);
        EditPLU->clear();
        return true;
    case SaleInProgress::LookupResult::NotFound:
        break;
    }
    return false;
}

void TFormPOS::lineAdded()
{
    showSale();
    StringGrid1->selectRow(Sale.LineCount() - 1);
    StringGrid1->scrollToBottom();
    EditPLU->clear();
    EditPLU->setFocus();
    DisplayScanItem();
}

void TFormPOS::VoidItem()
{
    if (DMHWS->ShowConfirm(QStringLiteral("Are you sure you want to VOID this item?")))
        Sale.VoidLastLine();
    CalcTotals();
}

void TFormPOS::ButtonVoidLastClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Void Last"), true))
        return;
    // While tendering the key voids the selected tender instead.
    if (IsTendering()) {
        Checkout->Tenders().VoidSelectedTender();
        return;
    }
    if (!Sale.IsSaleEmpty())
        VoidItem();
}

void TFormPOS::showMessage(const QString &text)
{
    DMHWS->ShowMsg(text, Caption);
}

const QStringList &TFormPOS::HeldScans() const
{
    static const QStringList none;
    return m_scanHold ? m_scanHold->scans() : none;
}

void TFormPOS::ringUpHeldScans(const QStringList &codes)
{
    if (m_endRequested)
        return;
    for (const QString &code : codes) {
        // A tendered sale takes no more items; a sale that ended meanwhile, the next one does.
        if (IsTendering()) {
            showMessage(notRungUp(code));
            continue;
        }
        EditPLU->setText(code);
        EnterPressed(Qt::Key_Return);
    }
}

void TFormPOS::tellHeldScansNotRungUp()
{
    if (!m_scanHold)
        return;
    for (const QString &code : m_scanHold->takeScans())
        showMessage(notRungUp(code));
}

void TFormPOS::ButtonQtyClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Quantity"), true))
        return;
    const QString refusal = Sale.SetLastQuantity(EditPLU->text());
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    CalcTotals();
}

std::optional<TFormPOS::Choice> TFormPOS::chooseItem(const QStringList &items, const QString &title,
                                                     const QString &noneMessage)
{
    if (items.isEmpty()) {
        showMessage(noneMessage);
        return std::nullopt;
    }
    try {
        TFormSimpleList list(*DMHWS, this);
        list.SetTitle(title);
        list.ShowMinus(IsRefund());
        list.Items() = items;
        // Yes with nothing selected is no choice.
        if (list.Execute() && !list.GetSelectedText().isEmpty())
            return Choice{list.GetSelectedValue()};
    } catch (const std::exception &exception) {
        DMHWS->LogException(exception);
    }
    return std::nullopt;
}

std::optional<QString> TFormPOS::chooseReason(const QString &type, const QString &title, const QString &noneMessage)
{
    const std::optional<Choice> choice = chooseItem(Sale.ReasonItems(type), title, noneMessage);
    if (!choice)
        return std::nullopt;
    // The line keeps the reason's name as stored, read by its ID: the list's text is for display.
    return Sale.ReasonName(type, choice->value);
}

void TFormPOS::ButtonPriceShiftClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Price Shift"), true))
        return;
    const QString refusal = Sale.PriceShiftRefusal(EditPLU->text());
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    const std::optional<QString> reason = chooseReason(QStringLiteral("PRICESHIFT"), QStringLiteral("Price Shift Reasons"),
                                                       QStringLiteral("There are no Price Shift Reasons."));
    if (!reason)
        return;
    const QString tooLarge = Sale.PriceShiftLastLine(EditPLU->text(), *reason);
    if (!tooLarge.isEmpty()) {
        showMessage(tooLarge);
        return;
    }
    CalcTotals();
}

void TFormPOS::ButtonOpenDeptClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Open Department"), true))
        return;
    const QString refusal = Sale.OpenDepartmentRefusal(EditPLU->text());
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    const std::optional<Choice> department = chooseItem(Sale.DepartmentItems(), QStringLiteral("Open Department"),
                                                        QStringLiteral("There are no Departments available."));
    if (!department)
        return;
    const qint64 departmentId = department->value.toLongLong();
    const QString tooLarge = Sale.AddOpenDeptLine(departmentId, Sale.DepartmentCaption(departmentId), EditPLU->text());
    if (!tooLarge.isEmpty()) {
        showMessage(tooLarge);
        return;
    }
    lineAdded();
}

void TFormPOS::ButtonGVItemClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Gift Voucher Sale"), true))
        return;
    // A voucher sold here could not be issued under this till's own numbers.
    if (const QString noPaperMoney = DMHWS->Settings->PaperMoneyRefusal(); !noPaperMoney.isEmpty()) {
        showMessage(noPaperMoney);
        return;
    }
    const QString refusal = Sale.AddGiftVoucherLine(EditPLU->text());
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    lineAdded();
}

void TFormPOS::offerTotalAsEntry()
{
    EditPLU->setText(PanelTransactionSubTotal->text());
    EditPLU->selectAll();
    EditPLU->setFocus();
}

void TFormPOS::ButtonDiscountClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Discount"), true))
        return;
    using Outcome = SaleInProgress::DiscountResult::Outcome;
    const SaleInProgress::DiscountResult result = Sale.ApplyDiscount(EditPLU->text());
    switch (result.outcome) {
    case Outcome::Refused:
        showMessage(result.message);
        return;
    case Outcome::TooLarge:
        showMessage(result.message);
        offerTotalAsEntry();
        return;
    case Outcome::NoChange:
        EditPLU->clear();
        return;
    case Outcome::Applied:
        CalcTotals();
        return;
    }
}

void TFormPOS::ButtonManagerClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Management Access"), true))
        return;
    // Tradepump keeps off the till's tables while the manager works.
    SetSyncFlag(false);
    displayMessage(QStringLiteral("main menu"));
    bool zReadDone = false;
    try {
        TFormManager menu(*DMHWS, *Till::DMDB, ManagerMenuWindows, this);
        menu.Execute();
        zReadDone = menu.ZReadDone;
    } catch (const std::exception &exception) {
        DMHWS->LogException(exception);
        zReadDone = false;
    }
    if (!zReadDone) {
        SetSyncFlag(true);
        return;
    }
    // The Z read closed the day: the next cashier declares a new float.
    SignOn.SaveFloat(TillFloat::none());
    ButtonCloseClick();
}

void TFormPOS::ButtonReturnItemClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Return Item"), true))
        return;
    const QString refusal = Sale.ReturnRefusal();
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    const std::optional<QString> reason = chooseReason(QStringLiteral("RETURN"), QStringLiteral("Return Item Reasons"),
                                                       QStringLiteral("There are no Return Item Reasons."));
    if (!reason)
        return;
    Sale.ReturnLastLine(*reason);
    CalcTotals();
}

void TFormPOS::ButtonVoidAllClick()
{
    if (!Till::DMDB->CheckSecurity(QStringLiteral("Void"), true))
        return;
    if (Sale.IsSaleEmpty())
        return;
    // Nothing is saved or logged of a voided sale.
    if (DMHWS->ShowConfirm(QStringLiteral("Are you sure you want to VOID all items?")))
        NewSale();
}

void TFormPOS::displayMessage(const QString &key)
{
    if (DMHWS->Display)
        DMHWS->Display->ShowMessage(key);
}

void TFormPOS::displayIdleText()
{
    if (DMHWS->Display)
        DMHWS->Display->ShowIdleText();
}

void TFormPOS::DisplayScanItem()
{
    if (!DMHWS->Display)
        return;
    if (Sale.IsSaleEmpty())
        return;
    const SaleLine &line = Sale.Lines().last();
    DMHWS->Display->SetValue1(line.description);
    DMHWS->Display->SetValue2(MoneyText::amount(line.lineTotal()));
    DMHWS->Display->ShowMessageValues(QStringLiteral("scan item"));
}

void TFormPOS::FindItem(const QString &pluCriterion)
{
    const std::optional<QString> plu = ProductSearch->FindItem(pluCriterion, ImagesPath);
    if (!plu)
        return;
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    EditPLU->setText(*plu);
    EnterPressed(Qt::Key_Return);
    wait.Close();
}

// ---------------------------------------------------------------------------------------------
// The key panel
// ---------------------------------------------------------------------------------------------

void TFormPOS::KeyIn(const QString &text)
{
    const int start = EditPLU->hasSelectedText() ? EditPLU->selectionStart() : EditPLU->cursorPosition();
    QString value = EditPLU->text();
    if (EditPLU->hasSelectedText())
        value.remove(start, EditPLU->selectedText().size());
    value.insert(start, text);
    EditPLU->setText(value);
    EditPLU->setCursorPosition(start + 1);
    Look::fillField(EditPLU, Qt::yellow);
    DMHWS->ParkCursor();
}

void TFormPOS::ButtonPad0Click(int digit)
{
    KeyIn(QString::number(digit));
}

void TFormPOS::ButtonPad00Click()
{
    KeyIn(QStringLiteral("0"));
    KeyIn(QStringLiteral("0"));
}

void TFormPOS::ButtonPadDotClick()
{
    KeyIn(QStringLiteral("."));
}

void TFormPOS::ButtonEnterClick()
{
    EnterPressed(Qt::Key_Return);
}

void TFormPOS::ButtonClearPLUClick()
{
    EditPLU->clear();
    EditPLU->setFocus();
    DMHWS->ParkCursor();
}

void TFormPOS::PanelFindItemFnClick()
{
    FindItem(EditPLU->text());
}
