#include "office/purchasing/intakebay/form1.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/look.h"
#include "common/forms/titlebar.h"
#include "office/framework/dmdb.h"
#include "office/framework/meanwhile.h"
#include "office/framework/formhelpers.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/officeapplication.h"
#include "office/purchasing/intakebay/formorderdetails.h"
#include "office/purchasing/intakebay/goodsinnote.h"
#include "platform/files/picturefile.h"
#include "platform/messages/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using Office::DMDB;

namespace Intakebay {

namespace {

const QString PleaseSelectOrder = QStringLiteral("Please select an Order first!");
const QColor Resting(252, 251, 226);

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDateEdit *picker(QWidget *parent, const QString &name)
{
    auto *date = new QDateEdit(QDate::currentDate(), parent);
    date->setObjectName(name);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return date;
}

QComboBox *combo(QWidget *parent, const QString &name, bool editable)
{
    // The supplier and staff lists hold NAME=ID items: they show the names.
    QComboBox *box = editable ? new QComboBox(parent) : new NameIdComboBox(parent);
    box->setObjectName(name);
    // Wide enough for an order number, narrow enough for the six search images beside the page
    // within a screen 1024 pixels wide.
    box->setMinimumWidth(240);
    box->setEditable(editable);
    box->setMaxVisibleItems(20);
    if (editable) {
        QLineEdit *edit = box->lineEdit();
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                const int caret = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(caret);
            }
        });
    }
    return box;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Book Goods In"));
    Look::fillScreen(this);
    Look::fillBackground(this, Qt::white);
    setStyleSheet(QStringLiteral("QComboBox:focus, QDateEdit:focus { background-color: yellow; }"));
    CommandLineOrder = QCoreApplication::arguments().value(1);

    auto *layout = new QVBoxLayout(this);
    const TitleBar::Parts title = TitleBar::make(this, QStringLiteral("Book Goods In"), 68, Look::verdanaPoints(24, true));
    title.panel->setStyleSheet(QStringLiteral("QLabel#PanelTop { background-color: #1f3f8f; color: white; }"));
    ImageLogo = title.logo;
    ImageExit = title.exit;
    connect(ImageExit, &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(title.panel);
    StartUpAndLoadLogo(ImageLogo);

    auto *instruction = new QLabel(QStringLiteral("Move the mouse over an image and then left-click the mouse"), this);
    instruction->setFont(Look::verdanaPoints(10));
    layout->addWidget(instruction);
    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->setFont(Look::verdanaPoints(12, true));
    PanelMessage->setMinimumHeight(26);
    PanelMessage->installEventFilter(this);
    layout->addWidget(PanelMessage);

    // Six search images in a row, each on its shape, and the page of the one chosen beside them.
    auto *searches = new QHBoxLayout;
    struct Search
    {
        const char *image;
        const char *shape;
        const char *hover;
        QStyle::StandardPixmap icon;
    };
    static const Search images[] = {
        {"ImageSupplier", "ShapeSupplier", "Find By Supplier", QStyle::SP_DirHomeIcon},
        {"ImageDelDate", "ShapeDelDate", "Find By Delivery Date", QStyle::SP_ArrowDown},
        {"ImageOrderDate", "ShapeOrderDate", "Find By Order Date", QStyle::SP_FileDialogDetailedView},
        {"ImageOrderBy", "ShapeStaff", "Find By Ordered By", QStyle::SP_DirIcon},
        {"ImageOrderNo", "ShapeOrderNo", "Find By Order No", QStyle::SP_FileDialogContentsView},
        {"ImageOrderRef", "ShapeOrderRef", "Find By Order Ref", QStyle::SP_FileIcon},
    };
    for (int i = 0; i < 6; ++i) {
        auto *shape = new QFrame(this);
        shape->setObjectName(QString::fromLatin1(images[i].shape));
        shape->setFixedSize(76, 76);
        shape->setAutoFillBackground(true);
        Look::fillBackground(shape, Resting);
        shape->installEventFilter(this);
        auto *inShape = new QVBoxLayout(shape);
        inShape->setContentsMargins(6, 6, 6, 6);
        auto *image = new QToolButton(shape);
        image->setObjectName(QString::fromLatin1(images[i].image));
        image->setIcon(style()->standardIcon(images[i].icon));
        image->setIconSize(QSize(48, 48));
        image->setAutoRaise(true);
        image->setFocusPolicy(Qt::NoFocus);
        image->setToolTip(QString::fromLatin1(images[i].hover));
        image->setProperty("hover", QString::fromLatin1(images[i].hover));
        image->installEventFilter(this);
        inShape->addWidget(image);
        connect(image, &QToolButton::clicked, this, [this, i] { ShowPage(Page(i)); });
        m_images.append(image);
        m_shapes.append(shape);
        searches->addWidget(shape);
    }

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto page = [this](const QString &name, const QString &caption, QWidget *first, QWidget *second,
                       const QString &buttonName, void (TForm1::*find)()) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(name);
        auto *row = new QHBoxLayout(sheet);
        auto *label = new QLabel(caption, sheet);
        label->setFont(Look::verdanaPoints(10, true));
        row->addWidget(label);
        row->addWidget(first);
        if (second)
            row->addWidget(second);
        auto *button = new QPushButton(QStringLiteral("Find"), sheet);
        button->setObjectName(buttonName);
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        connect(button, &QPushButton::clicked, this, find);
        row->addWidget(button);
        row->addStretch();
        PageControl1->addWidget(sheet);
    };
    ComboBoxSuppliers = combo(this, QStringLiteral("ComboBoxSuppliers"), false);
    DateTimePickerDelFrom = picker(this, QStringLiteral("DateTimePickerDelFrom"));
    DateTimePickerDelTo = picker(this, QStringLiteral("DateTimePickerDelTo"));
    DateTimePickerOrderFrom = picker(this, QStringLiteral("DateTimePickerOrderFrom"));
    DateTimePickerOrderTo = picker(this, QStringLiteral("DateTimePickerOrderTo"));
    ComboBoxOrderedBy = combo(this, QStringLiteral("ComboBoxOrderedBy"), false);
    ComboBoxOrderNo = combo(this, QStringLiteral("ComboBoxOrderNo"), true);
    ComboBoxOrderRef = combo(this, QStringLiteral("ComboBoxOrderRef"), true);
    page(QStringLiteral("TabSheetSuppliers"), QStringLiteral("Select Supplier:"), ComboBoxSuppliers, nullptr,
         QStringLiteral("SpeedButtonFindSupplier"), &TForm1::SpeedButtonFindSupplierClick);
    page(QStringLiteral("TabSheetDeliveryDate"), QStringLiteral("Select Delivery Date:"), DateTimePickerDelFrom,
         DateTimePickerDelTo, QStringLiteral("SpeedButtonDelDates"), &TForm1::SpeedButtonDelDatesClick);
    page(QStringLiteral("TabSheetOrderDate"), QStringLiteral("Select Order Date:"), DateTimePickerOrderFrom,
         DateTimePickerOrderTo, QStringLiteral("SpeedButtonFindOrderDate"), &TForm1::SpeedButtonFindOrderDateClick);
    page(QStringLiteral("TabSheetOrderedBy"), QStringLiteral("Select Ordered By:"), ComboBoxOrderedBy, nullptr,
         QStringLiteral("SpeedButtonFindOrderBy"), &TForm1::SpeedButtonFindOrderByClick);
    page(QStringLiteral("TabSheetOrderNo"), QStringLiteral("Select Order No:"), ComboBoxOrderNo, nullptr,
         QStringLiteral("SpeedButtonFindOrderNo"), &TForm1::SpeedButtonFindOrderNoClick);
    page(QStringLiteral("TabSheetOrderRef"), QStringLiteral("Select Order Ref:"), ComboBoxOrderRef, nullptr,
         QStringLiteral("SpeedButtonFindOrderRef"), &TForm1::SpeedButtonFindOrderRefClick);
    searches->addWidget(PageControl1, 1);
    layout->addLayout(searches);

    StringGrid2 = new QTableWidget(1, ColumnCount, this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->setAlternatingRowColors(true);
    StringGrid2->setWordWrap(false);
    StringGrid2->verticalHeader()->hide();
    StringGrid2->horizontalHeader()->setDefaultSectionSize(80);
    StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid2->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(194, 209, 243); font-weight: bold; }"));
    StringGrid2->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(244, 244, 244); "
                                              "selection-background-color: blue; selection-color: white; }"));
    StringGrid2->installEventFilter(this);
    connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid2DblClick(); });
    layout->addWidget(StringGrid2, 1);

    auto *bottom = new QHBoxLayout;
    auto *found = new QLabel(QStringLiteral("Orders Found:"), this);
    found->setFont(Look::verdanaPoints(10, true));
    PanelFound = new QLabel(QStringLiteral("0"), this);
    PanelFound->setObjectName(QStringLiteral("PanelFound"));
    PanelFound->setMinimumWidth(80);
    PanelFound->setFont(Look::verdanaPoints(10, true));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    bottom->addWidget(found);
    bottom->addWidget(PanelFound);
    bottom->addWidget(ProgressBar1, 1);
    layout->addLayout(bottom);
    setMouseTracking(true);

    ResetOrderGrid();
    ShowPage(PageOrderNo);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FirstShow();
    // The order handed over opens once the window has painted.
    if (!OfficeProgramEnding() && !CommandLineOrder.isEmpty())
        QTimer::singleShot(0, this, [this] { OpenCommandLineOrder(); });
}

void TForm1::FirstShow()
{
    if (!ConnectAndCheckProgramRight(QStringLiteral("Intakebay"))) {
        EndOfficeProgram();
        return;
    }
    SetDefaultDates(QDate::currentDate());
    LoadSearchLists();
}

void TForm1::SetDefaultDates(const QDate &today)
{
    // QDate::addMonths keeps the day or takes the month's last one (31 May -> 28 or 29 Feb).
    const QDate from = today.addMonths(-3);
    DateTimePickerDelFrom->setDate(from);
    DateTimePickerDelTo->setDate(today);
    DateTimePickerOrderFrom->setDate(from);
    DateTimePickerOrderTo->setDate(today);
}

void TForm1::LoadSearchLists()
{
    try {
        GoodsInStore store(DMDB->DBSessionRemote);
        ComboBoxSuppliers->clear();
        ComboBoxSuppliers->addItems(store.supplierItems());
        ComboBoxSuppliers->setCurrentIndex(-1);
        ComboBoxOrderedBy->clear();
        ComboBoxOrderedBy->addItems(store.staffItems());
        ComboBoxOrderedBy->setCurrentIndex(-1);
        ComboBoxOrderNo->clear();
        ComboBoxOrderNo->addItems(store.orderNumbers());
        ComboBoxOrderNo->setCurrentIndex(-1);
        ComboBoxOrderNo->setEditText(QString());
        ComboBoxOrderRef->clear();
        ComboBoxOrderRef->addItems(store.orderReferences());
        ComboBoxOrderRef->setCurrentIndex(-1);
        ComboBoxOrderRef->setEditText(QString());
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::ShowPage(Page page)
{
    PageControl1->setCurrentIndex(int(page));
}

void TForm1::SpeedButtonFindSupplierClick()
{
    FindOrders(OrderFilter::supplier(ComboSelectedValue(ComboBoxSuppliers)));
}

void TForm1::SpeedButtonDelDatesClick()
{
    FindOrders(OrderFilter::deliveryDates(DateTimePickerDelFrom->date(), DateTimePickerDelTo->date()));
}

void TForm1::SpeedButtonFindOrderDateClick()
{
    FindOrders(OrderFilter::orderDates(DateTimePickerOrderFrom->date(), DateTimePickerOrderTo->date()));
}

void TForm1::SpeedButtonFindOrderByClick()
{
    FindOrders(OrderFilter::orderedBy(ComboSelectedValue(ComboBoxOrderedBy)));
}

void TForm1::SpeedButtonFindOrderNoClick()
{
    FindOrders(OrderFilter::numberContains(ComboBoxOrderNo->currentText()));
}

void TForm1::SpeedButtonFindOrderRefClick()
{
    FindOrders(OrderFilter::referenceContains(ComboBoxOrderRef->currentText()));
}

void TForm1::ResetOrderGrid()
{
    m_orders.clear();
    StringGrid2->clearContents();
    StringGrid2->setRowCount(1);
    StringGrid2->setHorizontalHeaderLabels({QStringLiteral("Order No:"), QStringLiteral("Order Ref:"),
                                            QStringLiteral("Supplier:"), QStringLiteral("Ordered By:"),
                                            QStringLiteral("Order Date:"), QStringLiteral("Delv. Date:"),
                                            QStringLiteral("Order Qty:"), QStringLiteral("Delv. Qty:"),
                                            QStringLiteral("OS Qty:")});
    StringGrid2->setColumnWidth(ColNo, 200);
    StringGrid2->setColumnWidth(ColRef, 200);
    StringGrid2->setColumnWidth(ColSupplier, 100);
    PanelFound->setText(QStringLiteral("0"));
}

void TForm1::FindOrders(const OrderFilter &filter)
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Loading Purchase Orders... Please wait..."));
    QList<ActiveOrder> orders;
    try {
        GoodsInStore store(DMDB->DBSessionRemote);
        orders = store.findOrders(filter);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
        ResetOrderGrid();
        return;
    }
    if (orders.isEmpty()) {
        ResetOrderGrid();
        wait.Close();
        DMDB->ShowMsg(QStringLiteral("Unable to find any Orders!"));
        return;
    }
    FillOrderGrid(orders);
}

void TForm1::FillOrderGrid(const QList<ActiveOrder> &orders)
{
    ResetOrderGrid();
    m_orders = orders;
    StringGrid2->setUpdatesEnabled(false);
    StringGrid2->setRowCount(orders.size());
    ProgressBar1->setRange(0, int(orders.size()));
    ProgressBar1->setValue(0);
    for (int row = 0; row < orders.size(); ++row) {
        const ActiveOrder &order = orders.at(row);
        const QStringList texts = {order.number, order.reference, order.supplierName, order.orderedBy,
                                   dateText(order.orderDate), dateText(order.deliveryDate), QString::number(order.ordered),
                                   QString::number(order.delivered), QString::number(order.outstanding())};
        for (int column = 0; column < ColumnCount; ++column)
            StringGrid2->setItem(row, column, new QTableWidgetItem(texts.at(column)));
        // The window stays responsive over a long list without redrawing at every row.
        if (row % 256 == 255) {
            ProgressBar1->setValue(row + 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    StringGrid2->setUpdatesEnabled(true);
    StringGrid2->setCurrentCell(0, 0);
    StringGrid2->selectRow(0);
    ProgressBar1->setValue(0);
    PanelFound->setText(QString::number(orders.size()));
}

int TForm1::RowOfNumber(const QString &number) const
{
    for (int row = 0; row < m_orders.size(); ++row) {
        if (m_orders.at(row).number == number)
            return row;
    }
    return -1;
}

void TForm1::OpenCommandLineOrder()
{
    if (CommandLineOrder.isEmpty())
        return;
    ShowPage(PageOrderNo);
    ComboBoxOrderNo->setEditText(CommandLineOrder);
    SpeedButtonFindOrderNoClick();
    QCoreApplication::processEvents();
    // Only the order of exactly that number, not the first whose number contains it.
    const int row = RowOfNumber(CommandLineOrder);
    if (row < 0) {
        DMDB->ShowMsg(PleaseSelectOrder);
        return;
    }
    StringGrid2->selectRow(row);
    try {
        ReceiveOrder(row);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::StringGrid2DblClick()
{
    try {
        ReceiveOrder(StringGrid2->currentRow());
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::ReceiveOrder(int row)
{
    if (PanelFound->text() == QLatin1String("0") || row < 0 || row >= m_orders.size()) {
        DMDB->ShowMsg(PleaseSelectOrder);
        return;
    }
    const ActiveOrder listed = m_orders.at(row);
    GoodsInStore store(DMDB->DBSessionRemote);
    TWaitClass wait;
    wait.Show(QStringLiteral("Loading Purchase Order... Please wait..."));
    const GoodsInOrder order = store.readOrder(listed.number);

    TFormOrderDetails dialog(this);
    dialog.PanelOrderNo->setText(listed.number);
    dialog.PanelOrderRef->setText(listed.reference);
    dialog.PanelOrderDate->setText(dateText(listed.orderDate));
    dialog.PanelOrderedBy->setText(listed.orderedBy);
    dialog.PanelSupplier->setText(listed.supplierName);
    dialog.PanelComment->setText(order.comment);
    dialog.PanelDeliveryDate->setText(dateText(order.deliveryDate));
    dialog.PanelStatus->setText(order.status);
    dialog.FillLines(order.lines);
    wait.Close();
    if (BeforeOrderDetails)
        BeforeOrderDetails(dialog);
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return;

    // Every quantity is checked before the questions and before anything is written.
    const QStringList texts = dialog.BookInTexts();
    QList<BookIn> lines;
    for (int i = 0; i < order.lines.size(); ++i) {
        const std::optional<qint64> quantity = GoodsInStore::parseBookIn(texts.value(i));
        if (!quantity) {
            DMDB->ShowMsg(GoodsInStore::bookInRefusal(texts.value(i), order.lines.at(i).plu));
            return;
        }
        lines.append(BookIn{order.lines.at(i).plu, *quantity});
    }
    if (!DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to Book these Goods In?"))
        || !DMDB->ConfirmMsg(QStringLiteral("Are you REALLY sure you want to Book these Goods In?")))
        return;

    LoadedLines loaded = order.loadedLines();
    BookingResult result;
    for (;;) {
        wait.Show(QStringLiteral("Saving Purchase Order... Please wait..."));
        result = store.book(listed.number, lines, dialog.CheckBoxBarCodes->isChecked(), QDate::currentDate(), loaded);
        wait.Close();
        if (result.outcome != BookingResult::Outcome::ChangedMeanwhile)
            break;
        // Another desk booked or changed these lines since they were shown: book all the same
        // knowingly, or look again.
        DMDB->WriteLog(QStringLiteral("Order ") + listed.number + QStringLiteral(" changed meanwhile: ") + result.clashText(), true);
        if (!Meanwhile::askKeepMine(QStringLiteral("Order ") + listed.number, result.clashText())) {
            FindOrders(OrderFilter::numberIs(listed.number));
            DMDB->ShowMsg(QStringLiteral("Nothing was booked in. Please open the order again to see what is booked now."));
            return;
        }
        DocumentLines::accept(loaded, result.clashes);
    }
    switch (result.outcome) {
    case BookingResult::Outcome::Booked:
    case BookingResult::Outcome::ChangedMeanwhile:
        break;
    case BookingResult::Outcome::NothingToBook:
        DMDB->ShowMsg(QStringLiteral("There are not any Goods to Book In!"));
        return;
    case BookingResult::Outcome::BranchMissing:
        DMDB->ShowMsg(QStringLiteral("Goods were not booked in: branch %1 is missing from the branches.")
                          .arg(GoodsInStore::ReceivingBranch));
        return;
    case BookingResult::Outcome::LineMissing:
        DMDB->ShowMsg(QStringLiteral("Goods were not booked in: PLU %1 is no longer on order %2.").arg(result.plu, listed.number));
        return;
    case BookingResult::Outcome::Failed:
        DMDB->LogException(result.error, QStringLiteral("Book goods in, PLU ") + result.plu);
        DMDB->ShowMsg(QStringLiteral("Goods were not booked in (PLU %1): %2").arg(result.plu, result.error));
        return;
    }
    for (const QString &line : result.logLines)
        DMDB->WriteLog(line, true);

    FindOrders(OrderFilter::numberIs(listed.number));
    DMDB->ShowMsg(QStringLiteral("Goods were Booked In Successfully!"));
    const int reloaded = RowOfNumber(listed.number);
    PrintGoodsInNote(reloaded >= 0 ? m_orders.at(reloaded) : listed, order, texts);
}

void TForm1::PrintGoodsInNote(const ActiveOrder &order, const GoodsInOrder &lines, const QStringList &booked)
{
    try {
        GoodsInNote note;
        note.order = order;
        note.deliveryDate = DateTimePickerDelTo->date();
        note.setRows(lines.lines, booked);
        note.readAddresses(DMDB->DBSessionRemote);
        const QString logoFile = DMDB->Settings->GetImagesPath() + QStringLiteral("Logo.jpg");
        GoodsInNoteReport report(note, PictureFile::read(logoFile));
        report.preview(this);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::ClearHover()
{
    PanelMessage->clear();
    for (QFrame *shape : m_shapes)
        Look::fillBackground(shape, Resting);
}

void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    ClearHover();
    QWidget::mouseMoveEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        const int index = m_images.indexOf(static_cast<QToolButton *>(watched));
        if (index >= 0) {
            ClearHover();
            PanelMessage->setText(m_images.at(index)->property("hover").toString());
            Look::fillBackground(m_shapes.at(index), Qt::blue);
        } else if (watched == PanelMessage || watched == StringGrid2 || m_shapes.contains(static_cast<QFrame *>(watched))) {
            ClearHover();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Intakebay
