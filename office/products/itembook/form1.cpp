#include "office/products/itembook/form1.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/keypreview.h"
#include "common/forms/look.h"
#include "core/nameid.h"
#include "core/plu.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/meanwhile.h"
#include "office/framework/storednames.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "office/framework/pickdialogs/formsearchresults.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/products/itembook/formpricecalc.h"
#include "office/products/itembook/formsuppliers.h"
#include "office/products/itembook/stockgrid.h"
#include "office/products/itembook/optionsform.h"
#include "office/products/itembook/quickreport1.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/programlauncher.h"
#include "office/products/priceentry.h"
#include "office/products/pricemath.h"
#include "office/products/productcomments.h"
#include "office/framework/productpictures.h"
#include "office/products/productfinder.h"
#include "office/products/productlist.h"
#include "office/products/productlookups.h"
#include "office/products/productstore.h"
#include "office/products/rateentry.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The name of the chosen PARAMETERS row as stored; empty when nothing is chosen.
QString storedName(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? QString()
                                     : StoredNames::parameter(Office::DMDB->DBSessionRemote, ComboSelectedValue(combo));
}

const QString ViewMode = QStringLiteral("View");
const QString AddMode = QStringLiteral("Add");
const QString EditMode = QStringLiteral("Edit");
const QString Instruction = QStringLiteral("Move the mouse over an image and then left-click the mouse");

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QLabel *panel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(90);
    label->setMaximumHeight(26);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TForm1::TForm1() : TForm1(QApplication::arguments().mid(1)) {}

TForm1::~TForm1() = default;

TForm1::TForm1(const QStringList &arguments, QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Products File"));
    Look::fillScreen(this);
    buildWindow();
    // In any mode.
    KeyPreview::closeOnEscape(this);

    StartUpAndLoadLogo(ImageLogo);
    ImagesPath = Office::DMDB->Settings->GetImagesPath();
    if (!ConnectAndCheckProgramRight(QStringLiteral("Itembook"))) {
        EndOfficeProgram();
        return;
    }
    ReadCommandLine(arguments);
    PageControl->setCurrentWidget(TabSheetDetails);

    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait loading suppliers..."));
    LoadSuppliers();
    wait.Show(QStringLiteral("Please wait loading categories..."));
    LoadCategories();
    wait.Show(QStringLiteral("Please wait loading departments..."));
    LoadDepartments();
    wait.Show(QStringLiteral("Please wait loading brands..."));
    LoadBrands();
    wait.Show(QStringLiteral("Please wait loading vat rates..."));
    LoadVATList();
    wait.Close();
}

// ---------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------

QToolButton *TForm1::commandButton(const QString &name, const QString &hint, int icon)
{
    return ToolbarButton(this, name, hint, icon, 40, 80);
}

void TForm1::buildWindow()
{
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    ImageLogo = new QLabel(this);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setMaximumSize(250, 100);
    ImageLogo->setScaledContents(true);
    auto *title = new QLabel(QStringLiteral("Products File"), this);
    title->setObjectName(QStringLiteral("PanelTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    ImageExit = new QToolButton(this);
    ImageExit->setObjectName(QStringLiteral("ImageExit"));
    ImageExit->setAutoRaise(true);
    ImageExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ImageExit->setIconSize(QSize(48, 48));
    ImageExit->setFocusPolicy(Qt::NoFocus);
    connect(ImageExit, &QToolButton::clicked, this, &QWidget::close);
    top->addWidget(ImageLogo);
    top->addWidget(title, 1, Qt::AlignCenter);
    top->addWidget(ImageExit);
    layout->addLayout(top);

    auto *lines = new QHBoxLayout;
    PanelMessage = new QLabel(Instruction, this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelAction = new QLabel(ViewMode, this);
    PanelAction->setObjectName(QStringLiteral("PanelAction"));
    PanelAction->setFrameShape(QFrame::Panel);
    PanelAction->setAlignment(Qt::AlignCenter);
    PanelAction->setMinimumWidth(100);
    QFont actionFont = PanelAction->font();
    actionFont.setBold(true);
    PanelAction->setFont(actionFont);
    lines->addStretch();
    lines->addWidget(PanelMessage);
    lines->addStretch();
    lines->addWidget(PanelAction);
    layout->addLayout(lines);

    auto *body = new QHBoxLayout;
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    TabSheetDetails = buildDetailsPage();
    PageControl->addWidget(TabSheetDetails);
    TabSheetStockDetails = buildStockPage();
    PageControl->addWidget(TabSheetStockDetails);
    TabSheetImage = buildImagePage();
    PageControl->addWidget(TabSheetImage);
    TabSheetComments = buildCommentsPage();
    PageControl->addWidget(TabSheetComments);
    auto *pages = new QVBoxLayout;
    pages->addWidget(PageControl, 1);
    auto *pageButtons = new QHBoxLayout;
    auto pageButton = [&](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(110);
        pageButtons->addWidget(button);
        return button;
    };
    ButtonStyleDetails = pageButton(QStringLiteral("ButtonStyleDetails"), QStringLiteral("Details"));
    ButtonStock = pageButton(QStringLiteral("ButtonStock"), QStringLiteral("Stock"));
    ButtonImage = pageButton(QStringLiteral("ButtonImage"), QStringLiteral("Image"));
    ButtonComments = pageButton(QStringLiteral("ButtonComments"), QStringLiteral("Comments"));
    pageButtons->addStretch();
    pages->addLayout(pageButtons);
    body->addLayout(pages, 1);
    connect(ButtonStyleDetails, &QPushButton::clicked, this, &TForm1::ButtonStyleDetailsClick);
    connect(ButtonStock, &QPushButton::clicked, this, &TForm1::ButtonStockClick);
    connect(ButtonImage, &QPushButton::clicked, this, &TForm1::ButtonImageClick);
    connect(ButtonComments, &QPushButton::clicked, this, &TForm1::ButtonCommentsClick);

    auto *commands = new QVBoxLayout;
    ButtonPrint = commandButton(QStringLiteral("ButtonPrint"), QStringLiteral("Print"), QStyle::SP_FileDialogListView);
    ButtonAdd = commandButton(QStringLiteral("ButtonAdd"), QStringLiteral("Add"), QStyle::SP_FileIcon);
    ButtonEdit = commandButton(QStringLiteral("ButtonEdit"), QStringLiteral("Edit"), QStyle::SP_FileDialogDetailedView);
    ButtonCancel = commandButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    ButtonApply = commandButton(QStringLiteral("ButtonApply"), QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
    for (QToolButton *button : {ButtonPrint, ButtonAdd, ButtonEdit, ButtonCancel, ButtonApply})
        commands->addWidget(button);
    commands->addStretch();
    body->addLayout(commands);
    layout->addLayout(body, 1);

    connect(ButtonPrint, &QToolButton::clicked, this, &TForm1::ButtonPrintClick);
    connect(ButtonAdd, &QToolButton::clicked, this, &TForm1::ButtonAddClick);
    connect(ButtonEdit, &QToolButton::clicked, this, &TForm1::ButtonEditClick);
    connect(ButtonCancel, &QToolButton::clicked, this, &TForm1::ButtonCancelClick);
    connect(ButtonApply, &QToolButton::clicked, this, &TForm1::ButtonApplyClick);
}

QWidget *TForm1::buildDetailsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetDetails"));
    auto *outer = new QVBoxLayout(page);
    auto *columns = new QHBoxLayout;
    auto *grid = new QGridLayout;
    auto *sideGrid = new QGridLayout;
    columns->addLayout(grid, 3);
    columns->addSpacing(30);
    columns->addLayout(sideGrid, 2);
    outer->addLayout(columns);
    int row = 0;
    // Nothing typed is cut: a text longer than its column is refused at the save.
    auto edit = [&](const QString &name, int maxLength, const QString &caption) {
        auto *line = new QLineEdit(page);
        line->setObjectName(name);
        if (maxLength > 0)
            TextLimit(line, maxLength, caption);
        line->installEventFilter(this);
        connect(line, &QLineEdit::textEdited, line, [line](const QString &text) {
            if (text != text.toUpper()) {
                const int caret = line->cursorPosition();
                line->setText(text.toUpper());
                line->setCursorPosition(caret);
            }
        });
        return line;
    };
    auto combo = [&](const QString &name) {
        auto *box = new NameIdComboBox(page);
        box->setObjectName(name);
        box->installEventFilter(this);
        return box;
    };
    auto addRow = [&](const QString &caption, QWidget *widget, QWidget *extra = nullptr) {
        auto *label = new QLabel(caption, page);
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
        return label;
    };
    // The captions of the lists whose editors a double-click starts: underlined.
    auto editorCaption = [&](QLabel *label, const QString &name) {
        label->setObjectName(name);
        QFont underlined = label->font();
        underlined.setUnderline(true);
        label->setFont(underlined);
        label->installEventFilter(this);
        return label;
    };

    // Column lengths: PLU 10, SKU, serial number and barcode 50, description 100.
    EditPLU = edit(QStringLiteral("EditPLU"), 0, QString());
    NumberField(EditPLU, Plu::length);  // an eleventh digit is looked up as typed, never cut off
    ButtonAdvancedSearch = new QToolButton(page);
    ButtonAdvancedSearch->setObjectName(QStringLiteral("ButtonAdvancedSearch"));
    ButtonAdvancedSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ButtonAdvancedSearch->setToolTip(QStringLiteral("Advanced Search"));
    ButtonAdvancedSearch->setFocusPolicy(Qt::NoFocus);
    addRow(QStringLiteral("Product Code/PLU:"), EditPLU, ButtonAdvancedSearch);
    EditSKU = edit(QStringLiteral("EditSKU"), 50, QStringLiteral("Product Ref/SKU"));
    SpeedButtonClone = new QToolButton(page);
    SpeedButtonClone->setObjectName(QStringLiteral("SpeedButtonClone"));
    SpeedButtonClone->setText(QStringLiteral("Clone"));
    SpeedButtonClone->setFocusPolicy(Qt::NoFocus);
    addRow(QStringLiteral("Product Ref/SKU:"), EditSKU, SpeedButtonClone);
    EditDescription = edit(QStringLiteral("EditDescription"), 100, QStringLiteral("Description"));
    addRow(QStringLiteral("Description:"), EditDescription);
    ComboBoxSuppliers = combo(QStringLiteral("ComboBoxSuppliers"));
    Label2 = editorCaption(addRow(QStringLiteral("Supplier:"), ComboBoxSuppliers), QStringLiteral("Label2"));
    ComboBoxCategories = combo(QStringLiteral("ComboBoxCategories"));
    Label10 = editorCaption(addRow(QStringLiteral("Category:"), ComboBoxCategories), QStringLiteral("Label10"));
    ComboBoxDepartments = combo(QStringLiteral("ComboBoxDepartments"));
    Label11 = editorCaption(addRow(QStringLiteral("Department:"), ComboBoxDepartments), QStringLiteral("Label11"));
    ComboBoxBrands = combo(QStringLiteral("ComboBoxBrands"));
    Label6 = editorCaption(addRow(QStringLiteral("Brand/Manufacturer:"), ComboBoxBrands), QStringLiteral("Label6"));
    EditExternalCode = edit(QStringLiteral("EditExternalCode"), 50, QStringLiteral("External Barcode"));
    addRow(QStringLiteral("External Barcode:"), EditExternalCode);
    EditSerialNo = edit(QStringLiteral("EditSerialNo"), 50, QStringLiteral("Serial Number"));
    addRow(QStringLiteral("Serial Number:"), EditSerialNo);
    EditCostPrice = edit(QStringLiteral("EditCostPrice"), 0, QString());  // read as a price
    NumberField(EditCostPrice, PriceEntry::FieldLength);
    addRow(QStringLiteral("Cost Price:"), EditCostPrice);
    EditRetailPrice = edit(QStringLiteral("EditRetailPrice"), 0, QString());
    NumberField(EditRetailPrice, PriceEntry::FieldLength);
    addRow(QStringLiteral("Retail Price(inc VAT):"), EditRetailPrice);
    ComboBoxTaxbands = combo(QStringLiteral("ComboBoxTaxbands"));
    PanelVATRate = panel(page, QStringLiteral("PanelVATRate"));
    Label9 = editorCaption(addRow(QStringLiteral("VAT Rate:"), ComboBoxTaxbands, PanelVATRate), QStringLiteral("Label9"));
    PanelVATPrice = panel(page, QStringLiteral("PanelVATPrice"));
    addRow(QStringLiteral("VAT Paid:"), PanelVATPrice);
    PanelRetailPriceNoVAT = panel(page, QStringLiteral("PanelRetailPriceNoVAT"));
    addRow(QStringLiteral("Retail Price(exc VAT):"), PanelRetailPriceNoVAT);
    PanelMarkup = panel(page, QStringLiteral("PanelMarkup"));
    addRow(QStringLiteral("Margin:"), PanelMarkup, new QLabel(QStringLiteral("%"), page));
    ComboBoxECommerce = new QComboBox(page);
    ComboBoxECommerce->setObjectName(QStringLiteral("ComboBoxECommerce"));
    ComboBoxECommerce->addItems({QStringLiteral("NO"), QStringLiteral("YES")});
    ComboBoxECommerce->installEventFilter(this);
    addRow(QStringLiteral("E-Commerce:"), ComboBoxECommerce);

    // The right-hand column: dates, quantities, suppliers, picture.
    int side = 0;
    auto addSide = [&](const QString &caption, QLabel *label) {
        sideGrid->addWidget(new QLabel(caption, page), side, 0);
        sideGrid->addWidget(label, side, 1);
        ++side;
    };
    addSide(QStringLiteral("Created Date:"), PanelCreatedDate = panel(page, QStringLiteral("PanelCreatedDate")));
    addSide(QStringLiteral("Ordered Date:"), PanelOrderedDate = panel(page, QStringLiteral("PanelOrderedDate")));
    addSide(QStringLiteral("Delivery Date:"), PanelDeliveryDate = panel(page, QStringLiteral("PanelDeliveryDate")));
    addSide(QStringLiteral("Booked In Date:"), PanelBookedInDate = panel(page, QStringLiteral("PanelBookedInDate")));
    addSide(QStringLiteral("Stock:"), PanelStockQty = panel(page, QStringLiteral("PanelStockQty")));
    addSide(QStringLiteral("Min Stock:"), PanelMinStockQty = panel(page, QStringLiteral("PanelMinStockQty")));
    addSide(QStringLiteral("Max Stock:"), PanelMaxStockQty = panel(page, QStringLiteral("PanelMaxStockQty")));
    addSide(QStringLiteral("Re-Order:"), PanelReorderQty = panel(page, QStringLiteral("PanelReorderQty")));
    addSide(QStringLiteral("Ordered:"), PanelOrderedQty = panel(page, QStringLiteral("PanelOrderedQty")));
    addSide(QStringLiteral("Booked In:"), PanelBookedInQty = panel(page, QStringLiteral("PanelBookedInQty")));
    addSide(QStringLiteral("Outstanding:"), PanelOutstandingQty = panel(page, QStringLiteral("PanelOutstandingQty")));
    ListBoxSuppliers = new QListWidget(page);
    ListBoxSuppliers->setObjectName(QStringLiteral("ListBoxSuppliers"));
    ListBoxSuppliers->setItemDelegate(new NameOnlyDelegate(ListBoxSuppliers));
    ListBoxSuppliers->setContextMenuPolicy(Qt::CustomContextMenu);
    ListBoxSuppliers->setMaximumHeight(90);
    sideGrid->addWidget(new QLabel(QStringLiteral("Suppliers:"), page), side, 0, Qt::AlignTop);
    sideGrid->addWidget(ListBoxSuppliers, side++, 1);
    ButtonAddNewColour = new QPushButton(QStringLiteral("Add Alternative Supplier"), page);
    ButtonAddNewColour->setObjectName(QStringLiteral("ButtonAddNewColour"));
    sideGrid->addWidget(ButtonAddNewColour, side++, 1);
    ImageSmall = new QLabel(QStringLiteral("No Image Available"), page);
    ImageSmall->setObjectName(QStringLiteral("ImageSmall"));
    ImageSmall->setFixedSize(150, 150);
    ImageSmall->setScaledContents(true);
    sideGrid->addWidget(ImageSmall, side++, 1);
    grid->setColumnMinimumWidth(1, 320);
    sideGrid->setRowStretch(side, 1);

    auto *navigation = new QHBoxLayout;
    auto nav = [&](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, page);
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        navigation->addWidget(button);
        return button;
    };
    ButtonNavFirst = nav(QStringLiteral("ButtonNavFirst"), QStringLiteral("First"));
    ButtonNavPrevious = nav(QStringLiteral("ButtonNavPrevious"), QStringLiteral("Prior"));
    ButtonNavNext = nav(QStringLiteral("ButtonNavNext"), QStringLiteral("Next"));
    ButtonNavLast = nav(QStringLiteral("ButtonNavLast"), QStringLiteral("Last"));
    navigation->addStretch();
    grid->setRowStretch(row, 1);
    outer->addLayout(navigation);
    outer->addStretch();

    connect(ButtonAdvancedSearch, &QToolButton::clicked, this, &TForm1::ButtonAdvancedSearchClick);
    connect(SpeedButtonClone, &QToolButton::clicked, this, &TForm1::SpeedButtonCloneClick);
    connect(ButtonAddNewColour, &QPushButton::clicked, this, &TForm1::ButtonAddNewColourClick);
    connect(ListBoxSuppliers, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        QAction *remove = menu.addAction(QStringLiteral("Delete Supplier"));
        remove->setEnabled(ListBoxSuppliers->count() > 0);  // PopupMenuSupplierPopup
        if (menu.exec(ListBoxSuppliers->mapToGlobal(at)) == remove)
            DeleteSupplier1Click();
    });
    connect(ComboBoxCategories, qOverload<int>(&QComboBox::activated), this, &TForm1::ComboBoxCategoriesSelect);
    connect(ComboBoxTaxbands, qOverload<int>(&QComboBox::activated), this, &TForm1::ComboBoxTaxbandsSelect);
    connect(ComboBoxECommerce, qOverload<int>(&QComboBox::activated), this, &TForm1::ComboBoxTaxbandsSelect);
    connect(EditPLU, &QLineEdit::returnPressed, this, &TForm1::EditPLUEnter);
    connect(ButtonNavFirst, &QPushButton::clicked, this, &TForm1::ButtonNavFirstClick);
    connect(ButtonNavPrevious, &QPushButton::clicked, this, &TForm1::ButtonNavPreviousClick);
    connect(ButtonNavNext, &QPushButton::clicked, this, &TForm1::ButtonNavNextClick);
    connect(ButtonNavLast, &QPushButton::clicked, this, &TForm1::ButtonNavLastClick);
    return page;
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
    if (Mode() == ViewMode)
        EditPLU->setFocus();
}

void TForm1::setYellow(QWidget *widget, bool yellow)
{
    Look::fillField(widget, yellow ? QColor(Qt::yellow) : QColor(Qt::white));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QToolButton *>(watched)) {
        if (event->type() == QEvent::Enter)
            PanelMessage->setText(button->property("hint").toString());
        else if (event->type() == QEvent::Leave)
            PanelMessage->setText(Instruction);
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QList<QPair<QLabel *, void (TForm1::*)()>> captions = {
            {Label2, &TForm1::Label2DblClick}, {Label10, &TForm1::Label10DblClick}, {Label11, &TForm1::Label11DblClick},
            {Label6, &TForm1::Label6DblClick}, {Label9, &TForm1::Label9DblClick}};
        for (const auto &caption : captions) {
            if (watched == caption.first) {
                (this->*caption.second)();
                return true;
            }
        }
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Coming back from a dialog or a popup is no new entry.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        setYellow(widget, true);
        if (widget == EditRetailPrice)
            QMetaObject::invokeMethod(this, &TForm1::EditRetailPriceEnter, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (widget != ComboBoxDepartments)
            setYellow(widget, false);
        if (widget == EditCostPrice || widget == EditRetailPrice)
            EditCostPriceExit();
        else if (widget == ComboBoxCategories)
            ComboBoxCategoriesSelect();
        else if (widget == ComboBoxTaxbands)
            ComboBoxTaxbandsExit();
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Start-up and lookup lists
// ---------------------------------------------------------------------------------------

void TForm1::ReadCommandLine(const QStringList &arguments)
{
    CommandSupplierID = arguments.value(0);
    CommandAddFlag = arguments.value(1);
}

void TForm1::fillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
}

void TForm1::LoadSuppliers()
{
    try {
        fillCombo(ComboBoxSuppliers, ProductLookups(Office::DMDB->DBSessionRemote).suppliers(CommandSupplierID).items);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
}

void TForm1::LoadCategories()
{
    try {
        fillCombo(ComboBoxCategories, ProductLookups(Office::DMDB->DBSessionRemote).categories().items);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
}

void TForm1::LoadDepartments()
{
    ComboBoxDepartments->clear();
    const QString category = ComboSelectedValue(ComboBoxCategories);
    if (category.isEmpty())
        return;
    try {
        fillCombo(ComboBoxDepartments, ProductLookups(Office::DMDB->DBSessionRemote).departments(category.toLongLong()).items);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
}

void TForm1::LoadBrands()
{
    try {
        const LookupList brands = ProductLookups(Office::DMDB->DBSessionRemote).brands();
        fillCombo(ComboBoxBrands, brands.items);
        DefaultBrandIndex = brands.defaultIndex;
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
}

void TForm1::LoadVATList()
{
    try {
        const LookupList rates = ProductLookups(Office::DMDB->DBSessionRemote).vatRates();
        fillCombo(ComboBoxTaxbands, rates.items);
        DefaultVATIndex = rates.defaultIndex;
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
}

int TForm1::SelectComboByName(QComboBox *combo, const QString &name)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (NameIdItem::parse(combo->itemText(i)).name == name)
            return i;
    }
    return -1;
}

int TForm1::SelectComboByReference(QComboBox *combo, const ProductReference &reference)
{
    // By the product's ID where the list holds it; its copy of the name only for a product
    // without one.
    const int byId = reference.isSet() ? SelectComboByID(reference.id, combo) : -1;
    return byId >= 0 ? byId : SelectComboByName(combo, reference.name);
}

int TForm1::SelectComboByID(qint64 id, QComboBox *combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (NameIdItem::parse(combo->itemText(i)).value.toLongLong() == id)
            return i;
    }
    return -1;
}

void TForm1::ComboBoxCategoriesSelect()
{
    LoadDepartments();
}

// ---------------------------------------------------------------------------------------
// Showing a product
// ---------------------------------------------------------------------------------------

QString TForm1::Mode() const
{
    return PanelAction->text();
}

bool TForm1::ProductShown() const
{
    return !CurrentPLU.isEmpty() && SpeedButtonClone->isVisibleTo(const_cast<TForm1 *>(this));
}

void TForm1::FormShow()
{
    ClearFields();
    SetViewMode();
    if (!CurrentPLU.isEmpty()) {
        std::optional<ProductRecord> product;
        LoadedRow loadedRow;
        QString failure;
        try {
            product = ProductStore(Office::DMDB->DBSessionRemote).load(CurrentPLU, &loadedRow);
            if (!product)
                failure = QStringLiteral("The product %1 was not found: another user may have deleted it.").arg(CurrentPLU);
        } catch (const DbError &error) {
            Office::DMDB->LogException(error);
            failure = QStringLiteral("The product %1 could not be loaded: %2").arg(CurrentPLU, error.message());
        }
        // The form is empty now; the user is told why rather than shown nothing.
        if (!failure.isEmpty())
            Office::DMDB->ShowMsg(failure);
        if (product) {
            setEnabled(false);
            TWaitClass wait;
            wait.Show(QStringLiteral("Please wait loading style details..."));
            LoadProduct(*product);
            m_loadedRow = loadedRow;
            wait.Close();
            setEnabled(true);
            showPageButtons();
            return;
        }
    }
    ButtonAddNewColour->setVisible(false);
    SpeedButtonClone->setVisible(false);
    showPageButtons();
    if (!CommandSupplierID.isEmpty() && !CommandAddFlag.isEmpty())
        ButtonAddClick();
    QApplication::processEvents();
}

void TForm1::showTotals(const QString &plu)
{
    ProductTotals totals;
    try {
        totals = ProductStore(Office::DMDB->DBSessionRemote).totals(plu);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
    PanelOrderedDate->setText(dateText(totals.orderedDate));
    PanelDeliveryDate->setText(dateText(totals.deliveryDate));
    PanelBookedInDate->setText(dateText(totals.bookedInDate));
    PanelStockQty->setText(QString::number(totals.stock));
    PanelMinStockQty->setText(QString::number(totals.minStock));
    PanelMaxStockQty->setText(QString::number(totals.maxStock));
    PanelReorderQty->setText(PriceMath::shortestText(totals.reorder));
    PanelOrderedQty->setText(QString::number(totals.ordered));
    PanelBookedInQty->setText(QString::number(totals.bookedIn));
    PanelOutstandingQty->setText(QString::number(totals.outstanding));
}

void TForm1::showAlternativeSuppliers(const QString &plu)
{
    ListBoxSuppliers->clear();
    try {
        for (const LinkedSupplier &supplier : ProductStore(Office::DMDB->DBSessionRemote).alternativeSuppliers(plu))
            ListBoxSuppliers->addItem(NameIdItem::format(supplier.name, QString::number(supplier.id)));
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
}

void TForm1::showPicture(const QString &imageFileName)
{
    Picture = QPixmap();
    PictureToDelete.clear();
    ImageSmall->setVisible(false);
    ImageLarge->setVisible(false);
    if (!Office::DMDB->Settings->LOUseImages)
        return;
    // A name that is not a bare file of the images folder, or a file that cannot be read,
    // shows no picture.
    const QImage stored = ProductPictures(ImagesPath).read(imageFileName);
    if (stored.isNull())
        return;
    Picture = QPixmap::fromImage(stored);
    ImageSmall->setPixmap(Picture);
    ImageSmall->setVisible(true);
    ImageLarge->setPixmap(Picture);
    ImageLarge->setVisible(true);
}

void TForm1::LoadProduct(const ProductRecord &product)
{
    m_loadedPlu = product.plu;
    m_loadedProduct = product;
    m_loadedRow = LoadedRow();
    EditPLU->setText(product.plu);
    EditSKU->setText(product.sku);
    EditDescription->setText(product.description);
    EditExternalCode->setText(product.externalBarcode);
    EditSerialNo->setText(product.serialNo);
    PanelCreatedDate->setText(dateText(product.dateCreated));
    showTotals(product.plu);
    ComboBoxECommerce->setCurrentIndex(product.ecommerce ? 1 : 0);
    EditCostPrice->setText(PriceEntry::storedText(product.costPrice));
    EditRetailPrice->setText(PriceEntry::storedText(product.retailPrice));
    ComboBoxSuppliers->setCurrentIndex(SelectComboByReference(ComboBoxSuppliers, product.supplier));
    ComboBoxBrands->setCurrentIndex(SelectComboByReference(ComboBoxBrands, product.brandLabel));
    ComboBoxCategories->setCurrentIndex(SelectComboByReference(ComboBoxCategories, product.category));
    LoadDepartments();
    ComboBoxDepartments->setCurrentIndex(SelectComboByReference(ComboBoxDepartments, product.department));
    ComboBoxTaxbands->setCurrentIndex(SelectComboByReference(ComboBoxTaxbands, product.vat));
    ComboBoxTaxbandsSelect();
    ShowVATPrices();
    QApplication::processEvents();
    showAlternativeSuppliers(product.plu);
    showPicture(product.imageFileName);
    PageControl->setCurrentWidget(TabSheetDetails);
    setEnabled(true);
}

void TForm1::ClearFields()
{
    for (QComboBox *combo : {ComboBoxSuppliers, ComboBoxCategories, ComboBoxDepartments, ComboBoxBrands, ComboBoxTaxbands})
        combo->setCurrentIndex(-1);
    ComboBoxDepartments->clear();
    m_loadedPlu.clear();
    m_loadedProduct.reset();
    m_loadedRow = LoadedRow();
    for (QLineEdit *edit : {EditPLU, EditSKU, EditDescription, EditExternalCode, EditSerialNo})
        edit->clear();
    EditCostPrice->setText(QStringLiteral("0.00"));
    EditRetailPrice->setText(QStringLiteral("0.00"));
    PanelMarkup->setText(QStringLiteral("0.00"));
    PanelVATPrice->setText(QStringLiteral("0.00"));
    PanelRetailPriceNoVAT->setText(QStringLiteral("0.00"));
    PanelVATRate->setText(QStringLiteral("0"));
    for (QLabel *date : {PanelCreatedDate, PanelOrderedDate, PanelDeliveryDate, PanelBookedInDate})
        date->clear();
    ComboBoxECommerce->setCurrentIndex(0);
    Picture = QPixmap();
    PictureToDelete.clear();
    ImageSmall->setVisible(false);
    ImageLarge->setVisible(false);
}

void TForm1::SetViewMode()
{
    PanelAction->setText(ViewMode);
    ButtonAdvancedSearch->setVisible(true);
    for (QComboBox *combo : {ComboBoxSuppliers, ComboBoxCategories, ComboBoxDepartments, ComboBoxBrands, ComboBoxTaxbands,
                             ComboBoxECommerce})
        combo->setEnabled(false);
    EditPLU->setReadOnly(false);
    for (QLineEdit *edit : {EditSKU, EditDescription, EditCostPrice, EditRetailPrice, EditExternalCode, EditSerialNo})
        edit->setReadOnly(true);
    for (QWidget *shown : std::initializer_list<QWidget *>{ButtonAddNewColour, SpeedButtonClone, ButtonPrint, ButtonEdit, ButtonAdd})
        shown->setVisible(true);
    ButtonApply->setVisible(false);
    ButtonCancel->setVisible(false);
    ButtonLoadImage->setVisible(false);
    ButtonClearImage->setVisible(false);
    showPageButtons();
}

void TForm1::SetEditMode()
{
    PanelAction->setText(ViewMode);
    ButtonAdvancedSearch->setVisible(false);
    for (QComboBox *combo : {ComboBoxSuppliers, ComboBoxCategories, ComboBoxDepartments, ComboBoxBrands, ComboBoxTaxbands,
                             ComboBoxECommerce})
        combo->setEnabled(true);
    EditPLU->setReadOnly(true);
    for (QLineEdit *edit : {EditSKU, EditDescription, EditCostPrice, EditRetailPrice, EditExternalCode, EditSerialNo})
        edit->setReadOnly(false);
    for (QWidget *hidden : std::initializer_list<QWidget *>{ButtonAddNewColour, SpeedButtonClone, ButtonPrint, ButtonEdit, ButtonAdd})
        hidden->setVisible(false);
    ButtonApply->setVisible(true);
    ButtonCancel->setVisible(true);
    // Pressing Edit on the picture page offers the picture commands there.
    ButtonLoadImage->setVisible(true);
    ButtonClearImage->setVisible(true);
    for (QWidget *page : std::initializer_list<QWidget *>{ButtonStyleDetails, ButtonStock, ButtonImage, ButtonComments})
        page->setVisible(false);
}

void TForm1::ApplyDefaults()
{
    if (DefaultBrandIndex != -1 && DefaultBrandIndex < ComboBoxBrands->count())
        ComboBoxBrands->setCurrentIndex(DefaultBrandIndex);
    if (DefaultVATIndex != -1 && DefaultVATIndex < ComboBoxTaxbands->count()) {
        ComboBoxTaxbands->setCurrentIndex(DefaultVATIndex);
        ComboBoxTaxbandsSelect();
    }
    ComboBoxSuppliers->setCurrentIndex(ComboBoxSuppliers->count() == 1 ? 0 : -1);
}

// ---------------------------------------------------------------------------------------
// Modes and saving
// ---------------------------------------------------------------------------------------

void TForm1::ButtonAddClick()
{
    PageControl->setCurrentWidget(TabSheetDetails);
    SetEditMode();
    PanelAction->setText(AddMode);
    ClearFields();
    EditSKU->setFocus();
    ButtonAddNewColour->setVisible(false);
    SpeedButtonClone->setVisible(false);
    ApplyDefaults();
}

void TForm1::ButtonEditClick()
{
    if (!ShowTypedProduct())
        return;
    if (ComboBoxSuppliers->currentIndex() < 0) {
        Office::DMDB->ShowMsg(QStringLiteral("Please select a product."));
        return;
    }
    SetEditMode();
    PanelAction->setText(EditMode);
}

void TForm1::ButtonCancelClick()
{
    if (Mode() == ViewMode)
        return;
    FormShow();
}

void TForm1::SpeedButtonCloneClick()
{
    if (!ShowTypedProduct())
        return;
    PageControl->setCurrentWidget(TabSheetDetails);
    SetEditMode();
    PanelAction->setText(AddMode);
    ButtonAddNewColour->setVisible(false);
    SpeedButtonClone->setVisible(false);
    EditPLU->clear();
    EditSKU->clear();
    EditDescription->clear();
    EditSKU->setFocus();
}

bool TForm1::ValidateProduct()
{
    auto fail = [this](const QString &message, QWidget *focus) {
        Office::DMDB->ShowMsg(message);
        PageControl->setCurrentWidget(TabSheetDetails);
        focus->setFocus();
        return false;
    };
    auto trimmedEmpty = [](QLineEdit *edit) {
        edit->setText(edit->text().trimmed());
        return edit->text().isEmpty();
    };
    if (ComboBoxSuppliers->currentIndex() < 0)
        return fail(QStringLiteral("Please select a supplier."), ComboBoxSuppliers);
    QWidget *tooLongField = nullptr;
    if (const QString tooLong = TextTooLong(TabSheetDetails, &tooLongField); !tooLong.isEmpty())
        return fail(tooLong, tooLongField);
    if (trimmedEmpty(EditSKU))
        return fail(QStringLiteral("Please enter a Product Ref or SKU."), EditSKU);
    if (trimmedEmpty(EditDescription))
        return fail(QStringLiteral("Please enter a description."), EditDescription);
    if (ComboBoxCategories->currentIndex() < 0)
        return fail(QStringLiteral("Please select a category!"), ComboBoxCategories);
    if (ComboBoxDepartments->currentIndex() < 0)
        return fail(QStringLiteral("Please select a department."), ComboBoxDepartments);
    if (ComboBoxBrands->currentIndex() < 0)
        return fail(QStringLiteral("Please select a brand label."), ComboBoxBrands);
    if (ComboBoxTaxbands->currentIndex() < 0)
        return fail(QStringLiteral("Please select a VAT rate."), ComboBoxTaxbands);
    // A rate left absurd in the VAT list (an old row) is not copied into the product.
    if (const QString rate = PanelVATRate->text(); !rate.isEmpty() && !RateEntry::withinRange(rate, RateEntry::highestVatRate()))
        return fail(RateEntry::outOfRange(QStringLiteral("VAT rate of ") + storedName(ComboBoxTaxbands), rate,
                                          RateEntry::highestVatRate())
                        + QStringLiteral(" Please correct it in the VAT rates first."),
                    ComboBoxTaxbands);
    if (trimmedEmpty(EditCostPrice))
        return fail(QStringLiteral("Please enter a cost price."), EditCostPrice);
    // Prices are read before anything is written: text that is no price never reaches a row.
    if (const QString refused = priceTyped(EditCostPrice) ? priceRefusal(QStringLiteral("cost price"), EditCostPrice->text()) : QString();
        !refused.isEmpty())
        return fail(refused, EditCostPrice);
    CalcMargin();
    if (trimmedEmpty(EditRetailPrice))
        return fail(QStringLiteral("Please enter a retail price."), EditRetailPrice);
    if (const QString refused = priceTyped(EditRetailPrice) ? priceRefusal(QStringLiteral("retail price"), EditRetailPrice->text()) : QString();
        !refused.isEmpty())
        return fail(refused, EditRetailPrice);
    return true;
}

QString TForm1::priceRefusal(const QString &field, const QString &text) const
{
    const PriceEntry::Reading price = PriceEntry::read(text);
    if (price.ok())
        return QString();
    const QString product = Mode() == AddMode ? QStringLiteral("the new product") : QStringLiteral("PLU ") + m_loadedPlu;
    return QStringLiteral("The %1 \"%2\" of %3 is refused: %4.").arg(field, text, product, PriceEntry::reason(price.fault));
}

bool TForm1::ShowTypedProduct()
{
    const QString typed = EditPLU->text();
    if (!m_loadedPlu.isEmpty() && typed == m_loadedPlu)
        return true;
    if (typed.trimmed().isEmpty()) {
        Office::DMDB->ShowMsg(QStringLiteral("Please select a product."));
        return false;
    }
    bool exists = false;
    try {
        exists = finder().exists(typed);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(error.message());
        return false;
    }
    if (!exists) {
        Office::DMDB->ShowMsg(QStringLiteral("There is no product with the PLU \"%1\". Press Enter in the PLU field to search for it.")
                                  .arg(typed));
        return false;
    }
    CurrentPLU = typed;
    FormShow();
    return m_loadedPlu == typed;
}

bool TForm1::priceTyped(const QLineEdit *edit) const
{
    if (!m_loadedProduct)
        return true;
    const Money loaded = edit == EditCostPrice ? m_loadedProduct->costPrice : m_loadedProduct->retailPrice;
    return edit->text() != PriceEntry::storedText(loaded);
}

std::optional<Money> TForm1::shownPrice(const QLineEdit *edit) const
{
    if (!priceTyped(edit))
        return edit == EditCostPrice ? m_loadedProduct->costPrice : m_loadedProduct->retailPrice;
    return PriceEntry::price(edit->text());
}

ProductRecord TForm1::productFromForm() const
{
    // The product keeps each name as stored, read by the chosen ID: the lists show names changed.
    // An entry the user left as loaded keeps the loaded name copy, so a save changes nothing
    // the user did not change.
    auto reference = [this](const QComboBox *combo, const ProductReference ProductRecord::*field) {
        const ProductReference chosen{ComboSelectedValue(combo).toLongLong(), storedName(combo)};
        if (m_loadedProduct && (*m_loadedProduct.*field).id == chosen.id)
            return *m_loadedProduct.*field;
        return chosen;
    };
    ProductRecord record;
    // The product loaded, never the PLU field's text: a save writes only the product shown.
    record.plu = Mode() == EditMode ? m_loadedPlu : QString();
    record.description = EditDescription->text();
    record.sku = EditSKU->text();
    record.serialNo = EditSerialNo->text();
    record.externalBarcode = EditExternalCode->text();
    record.supplier = reference(ComboBoxSuppliers, &ProductRecord::supplier);
    record.category = reference(ComboBoxCategories, &ProductRecord::category);
    record.department = reference(ComboBoxDepartments, &ProductRecord::department);
    record.brandLabel = reference(ComboBoxBrands, &ProductRecord::brandLabel);
    record.vat = reference(ComboBoxTaxbands, &ProductRecord::vat);
    record.costPrice = shownPrice(EditCostPrice).value_or(Money());
    record.retailPrice = shownPrice(EditRetailPrice).value_or(Money());
    const bool pricesAsLoaded = m_loadedProduct && record.costPrice == m_loadedProduct->costPrice
        && record.retailPrice == m_loadedProduct->retailPrice && record.vat.id == m_loadedProduct->vat.id;
    // The rate and margin as stored stay unless a price or the VAT entry changes: they are
    // worked out afresh only for what the user changed.
    record.vatRate = pricesAsLoaded ? m_loadedProduct->vatRate : Money::fromText(PanelVATRate->text());
    record.markup = pricesAsLoaded ? m_loadedProduct->markup : Money::fromText(PanelMarkup->text());
    // A new product's picture name takes its PLU when the product is numbered. Without
    // pictures nobody sees one, so an edit keeps the name stored.
    record.imageFileName = Picture.isNull() ? QString() : ProductPictures::fileNameFor(record.plu);
    if (m_loadedProduct && Mode() == EditMode && !Office::DMDB->Settings->LOUseImages)
        record.imageFileName = m_loadedProduct->imageFileName;
    record.ecommerce = ComboBoxECommerce->currentText() != QLatin1String("NO");
    return record;
}

// Runs only once the row is in: the picture is written (as JPEG, under a temporary name
// renamed into place), or the file Clear Image let go is deleted, so a failed save or a
// Cancel leaves the files as they were.
bool TForm1::writePicture(const QString &plu)
{
    const ProductPictures pictures(ImagesPath);
    QString error;
    if (!Picture.isNull()) {
        if (pictures.write(plu, Picture.toImage(), &error))
            return true;
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(QStringLiteral("The product was saved, but its picture could not be written."));
        return false;
    }
    if (PictureToDelete.isEmpty() || pictures.remove(PictureToDelete, &error))
        return true;
    Office::DMDB->LogException(error);
    Office::DMDB->ShowMsg(QStringLiteral("The product was saved, but its old picture could not be deleted."));
    return false;
}

void TForm1::ButtonApplyClick()
{
    if (!ValidateProduct())
        return;
    QWidget *page = PageControl->currentWidget();
    setEnabled(false);
    ImagesPath = Office::DMDB->Settings->GetImagesPath();
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));

    const bool adding = Mode() == AddMode;
    ProductRecord record = productFromForm();
    LoadedRow loaded = m_loadedRow;
    std::optional<ProductSaveResult> result;
    for (;;) {
        try {
            ProductStore store(Office::DMDB->DBSessionRemote);
            store.setAfterPost([](const QString &table, const QSqlRecord &row) { Office::DMDB->LogAfterPost(row, table); });
            result = adding ? store.add(record, QDate::currentDate()) : store.update(record, loaded);
        } catch (const DbError &error) {
            Office::DMDB->LogException(error);
            wait.Close();
            setEnabled(true);
            Office::DMDB->ShowMsg(error.message());
        }
        if (!result || result->outcome != ProductSaveResult::Outcome::ChangedMeanwhile)
            break;
        // Another user saved this product meanwhile: they say whether their values stay.
        wait.Close();
        Office::DMDB->WriteLog(result->message(), true);
        if (!Meanwhile::askKeepMine(QStringLiteral("Product ") + record.plu,
                                    Meanwhile::describe(result->clashes, ProductStore::columnCaptions())))
            break;
        loaded.accept(result->clashes);
        wait.Show(QStringLiteral("Please wait..."));
    }
    wait.Close();
    setEnabled(true);
    if (result && !result->saved() && result->outcome != ProductSaveResult::Outcome::ChangedMeanwhile)
        Office::DMDB->ShowMsg(result->message());

    // A failed add keeps the user's entry in Add mode; everything else shows what is stored.
    if (adding && !(result && result->saved()))
        return;
    if (result && result->saved()) {
        EditPLU->setText(record.plu);
        writePicture(record.plu);
    }
    CurrentPLU = record.plu;
    FormShow();
    PageControl->setCurrentWidget(page);
}

// ---------------------------------------------------------------------------------------
// Alternative suppliers
// ---------------------------------------------------------------------------------------

void TForm1::ButtonAddNewColourClick()
{
    if (!ShowTypedProduct())
        return;
    const QString plu = m_loadedPlu;
    Itembook::TFormSuppliers dialog(this);
    try {
        dialog.SetItems(ProductLookups(Office::DMDB->DBSessionRemote).suppliers().items);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
        return;
    }
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return;
    QStringList failures;
    try {
        failures = ProductStore(Office::DMDB->DBSessionRemote).linkSuppliers(plu, dialog.TickedIds());
    } catch (const DbError &error) {
        failures.append(error.message());
    }
    for (const QString &failure : failures)
        Office::DMDB->LogException(failure);
    if (!failures.isEmpty())
        Office::DMDB->ShowMsg(QStringLiteral("Some suppliers could not be linked: ") + failures.join(QStringLiteral("; ")));
    FormShow();
}

void TForm1::DeleteSupplier1Click()
{
    if (ListBoxSuppliers->count() == 0)
        return;
    if (!ListBoxSuppliers->currentItem()) {
        Office::DMDB->ShowMsg(QStringLiteral("Please select a supplier first!"));
        return;
    }
    try {
        ProductStore(Office::DMDB->DBSessionRemote).unlinkSupplier(m_loadedPlu, ListSelectedValue(ListBoxSuppliers).toLongLong());
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(error.message());
    }
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Prices, VAT and margin
// ---------------------------------------------------------------------------------------

void TForm1::EditCostPriceExit()
{
    // Both prices are rewritten whichever was left; a price that is refused stays as typed for
    // the save to name.
    for (QLineEdit *edit : {EditCostPrice, EditRetailPrice}) {
        if (const QString shown = PriceEntry::shownAfterLeaving(edit->text()); shown != edit->text())
            edit->setText(shown);
    }
    CalcMargin();
}

void TForm1::EditRetailPriceEnter()
{
    if (EditRetailPrice->isReadOnly())
        return;
    RunPriceCalc();
    ShowVATPrices();
    CalcMargin();
}

void TForm1::RunPriceCalc()
{
    if (!Office::DMDB->Settings->PFPriceCalc)
        return;
    TFormPriceCalc dialog(this);
    dialog.EditCostPrice->setText(EditCostPrice->text());
    dialog.EditVatRate->setText(PanelVATRate->text());
    dialog.EditRetailPrice->setText(EditRetailPrice->text());
    if (dialog.Execute())
        EditRetailPrice->setText(dialog.EditRetailPrice->text());
}

void TForm1::ComboBoxTaxbandsSelect()
{
    if (ComboBoxTaxbands->currentIndex() < 0)
        return;
    try {
        const std::optional<Money> rate =
            ProductLookups(Office::DMDB->DBSessionRemote).vatRateOf(ComboSelectedValue(ComboBoxTaxbands).toLongLong());
        PanelVATRate->setText(rate ? PriceMath::shortestText(*rate) : QString());
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
    CalcMargin();
}

void TForm1::ComboBoxTaxbandsExit()
{
    ShowVATPrices();
}

void TForm1::CalcMargin()
{
    const std::optional<Money> cost = shownPrice(EditCostPrice);
    const std::optional<Money> retail = shownPrice(EditRetailPrice);
    const std::optional<Money> rate = Money::parse(PanelVATRate->text());
    if (!cost || !retail || !rate || PanelVATRate->text().trimmed().isEmpty()) {
        PanelMarkup->setText(QStringLiteral("0.00"));
        return;
    }
    PanelMarkup->setText(PriceMath::margin(*cost, *retail, *rate).toText());
}

void TForm1::ShowVATPrices()
{
    const Money retail = shownPrice(EditRetailPrice).value_or(Money());
    const Money rate = Money::parse(PanelVATRate->text()).value_or(Money());
    PanelVATPrice->setText(PriceMath::vatPaid(retail, rate).toText());
    PanelRetailPriceNoVAT->setText(PriceMath::netPrice(retail, rate).toText());
}

// ---------------------------------------------------------------------------------------
// Finding products
// ---------------------------------------------------------------------------------------

ProductFinder &TForm1::finder()
{
    if (!m_finder)
        m_finder = std::make_unique<ProductFinder>(Office::DMDB->DBSessionRemote);
    return *m_finder;
}

// Runs one navigation step; an error is logged, and the form is refreshed in any case.
void TForm1::navigate(const std::function<QString(ProductFinder &)> &step)
{
    try {
        CurrentPLU = step(finder());
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
        m_finder.reset();  // opened afresh next time
    }
    FormShow();
}

void TForm1::ButtonNavFirstClick()
{
    navigate([](ProductFinder &finder) { return finder.firstPlu(); });
}

void TForm1::ButtonNavPreviousClick()
{
    const QString from = EditPLU->text();
    navigate([&](ProductFinder &finder) { return finder.priorPlu(from); });
}

void TForm1::ButtonNavNextClick()
{
    const QString from = EditPLU->text();
    navigate([&](ProductFinder &finder) { return finder.nextPlu(from); });
}

void TForm1::ButtonNavLastClick()
{
    navigate([](ProductFinder &finder) { return finder.lastPlu(); });
}

void TForm1::EditPLUEnter()
{
    if (EditPLU->isReadOnly())
        return;
    const QString typed = EditPLU->text();
    SearchCriteria criteria;
    criteria.plu = typed;
    if (const QString refused = criteria.refusal(); !refused.isEmpty()) {
        Office::DMDB->ShowMsg(refused);
        return;
    }
    try {
        if (finder().exists(typed)) {
            CurrentPLU = typed;
            FormShow();
            return;
        }
    } catch (const DbError &error) {
        showSearchFailure(error);
        return;
    }
    if (!ShowSearchResults(criteria)) {
        CurrentPLU.clear();
        FormShow();
    }
}

void TForm1::ButtonAdvancedSearchClick()
{
    Office::TFormAdvancedSearch search(Office::TFormAdvancedSearch::Build::Product, this);
    search.ClearOnShow = true;
    if (Dialogs::exec(search) != QDialog::Accepted)
        return;
    ShowSearchResults(search.Criteria());
}

void TForm1::showSearchFailure(const DbError &error)
{
    Office::DMDB->LogException(error);
    Office::DMDB->ShowMsg(QStringLiteral("The search could not be run: ") + error.message());
}

bool TForm1::ShowSearchResults(const SearchCriteria &criteria)
{
    if (const QString refused = criteria.refusal(); !refused.isEmpty()) {
        Office::DMDB->ShowMsg(refused);
        return true;
    }
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    DbQuery query(Office::DMDB->DBSessionRemote);
    try {
        finder().runSearch(criteria, query);
    } catch (const DbError &error) {
        wait.Close();
        showSearchFailure(error);
        return true;
    }
    if (query.eof()) {
        wait.Close();
        Office::DMDB->ShowMsg(QStringLiteral("Unable to find any matching products!"));
        return false;
    }
    Office::TFormSearchResults results(this);
    results.FillProducts(query);
    results.ImagesPath = ImagesPath;
    wait.Close();
    // Cancelled: the form stays as it was.
    if (Dialogs::exec(results) == QDialog::Accepted && !results.SelectedPLU().isEmpty()) {
        EditPLU->setText(results.SelectedPLU());
        CurrentPLU = results.SelectedPLU();
        FormShow();
        QApplication::processEvents();
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The product list
// ---------------------------------------------------------------------------------------

void TForm1::ButtonPrintClick()
{
    TFormOptions options(this);
    if (Dialogs::exec(options) == QDialog::Accepted)
        PrintProducts(options.AllProducts());
}

void TForm1::PrintProducts(bool allProducts)
{
    const QString plu = EditPLU->text();
    setEnabled(false);
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    PrintLines.clear();
    bool read = true;
    try {
        PrintLines = allProducts ? ProductList::allProducts(Office::DMDB->DBSessionRemote)
                                 : ProductList::oneProduct(Office::DMDB->DBSessionRemote, plu);
    } catch (const std::exception &error) {
        Office::DMDB->LogException(error);
        read = false;
    }
    wait.Close();
    setEnabled(true);
    // A list that could not be read is said so, not printed empty as if there were no products.
    if (!read) {
        Office::DMDB->ShowMsg(QStringLiteral("The product list could not be read."));
        return;
    }
    try {
        TQuickReport1 report;
        report.Grid = &PrintLines;
        const QString title = ProductList::title(allProducts, plu);
        report.setTitle(title);
        report.QRLabelTitle->setText(title);
        report.Preview(this);
    } catch (const std::exception &error) {
        Office::DMDB->LogException(error);
    }
}

// ---------------------------------------------------------------------------------------
// The pages under the product
// ---------------------------------------------------------------------------------------

namespace {

const QString StockViewCaption = QStringLiteral("EDIT");
const QString EditStockRight = QStringLiteral("Edit Stock");

// The PLU and SKU panels every page shows at its top.
QHBoxLayout *productPanels(QWidget *page, const QString &prefix, QLabel **plu, QLabel **sku)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("PLU"), page));
    *plu = panel(page, QStringLiteral("Panel%1PLU").arg(prefix));
    (*plu)->setMinimumWidth(140);
    row->addWidget(*plu);
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("SKU"), page));
    *sku = panel(page, QStringLiteral("Panel%1SKU").arg(prefix));
    (*sku)->setMinimumWidth(200);
    row->addWidget(*sku);
    return row;
}

QLabel *pageHeader(QWidget *page, const QString &text)
{
    auto *header = new QLabel(text, page);
    QFont font = header->font();
    font.setPointSize(14);
    font.setBold(true);
    header->setFont(font);
    return header;
}

} // namespace

QWidget *TForm1::buildStockPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetStockDetails"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageHeader(page, QStringLiteral("Stock Details")));
    QHBoxLayout *top = productPanels(page, QStringLiteral("Stock"), &PanelStockPLU, &PanelStockSKU);
    top->addStretch();
    PanelStockAction = panel(page, QStringLiteral("PanelStockAction"));
    PanelStockAction->setAlignment(Qt::AlignCenter);
    PanelStockAction->setText(StockViewCaption);
    top->addWidget(PanelStockAction);
    layout->addLayout(top);
    StringGridStock = new StockGrid(page);
    layout->addWidget(StringGridStock, 1);
    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &name, const QString &caption) {
        auto *pushButton = new QPushButton(caption, page);
        pushButton->setObjectName(name);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    ButtonAddStock = button(QStringLiteral("ButtonAddStock"), QStringLiteral("Add"));
    ButtonEditStock = button(QStringLiteral("ButtonEditStock"), QStringLiteral("Edit"));
    ButtonCancelStock = button(QStringLiteral("ButtonCancelStock"), QStringLiteral("Cancel"));
    ButtonApplyStock = button(QStringLiteral("ButtonApplyStock"), QStringLiteral("Apply"));
    buttons->addStretch();
    layout->addLayout(buttons);

    PopupMenuStock = new QMenu(this);
    PopupMenuStock->setObjectName(QStringLiteral("PopupMenuStock"));
    using Copy = BranchStockPage::Copy;
    for (const Copy copy : {Copy::MinStock, Copy::MaxStock, Copy::MinAndMaxStock, Copy::Barcodes, Copy::MinAndMaxAndBarcodes})
        PopupMenuStock->addAction(BranchStockPage::copyCaption(copy), this, [this, copy] { CopyStock(copy); });
    PopupMenuStock->addSeparator();
    PopupMenuStock->addAction(QStringLiteral("View Ticket Printer"), this, &TForm1::ViewTagsmith1Click);
    connect(StringGridStock, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuStock->exec(StringGridStock->viewport()->mapToGlobal(at)); });

    connect(ButtonAddStock, &QPushButton::clicked, this, &TForm1::ButtonAddStockClick);
    connect(ButtonEditStock, &QPushButton::clicked, this, &TForm1::ButtonEditStockClick);
    connect(ButtonCancelStock, &QPushButton::clicked, this, &TForm1::ButtonCancelStockClick);
    connect(ButtonApplyStock, &QPushButton::clicked, this, &TForm1::ButtonApplyStockClick);
    return page;
}

QWidget *TForm1::buildImagePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetImage"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageHeader(page, QStringLiteral("Product Image")));
    QHBoxLayout *top = productPanels(page, QStringLiteral("Image"), &PanelImagePLU, &PanelImageSKU);
    top->addStretch();
    layout->addLayout(top);
    ImageLarge = new QLabel(page);
    ImageLarge->setObjectName(QStringLiteral("ImageLarge"));
    ImageLarge->setFixedSize(300, 300);
    ImageLarge->setScaledContents(true);
    ImageLarge->setVisible(false);
    // The picture keeps its place whether shown or not; its commands stand under it.
    auto *frame = new QWidget(page);
    frame->setFixedSize(300, 300);
    ImageLarge->setParent(frame);
    layout->addWidget(frame, 0, Qt::AlignLeft);
    auto *commands = new QHBoxLayout;
    ButtonLoadImage = new QPushButton(QStringLiteral("Load Image"), page);
    ButtonLoadImage->setObjectName(QStringLiteral("ButtonLoadImage"));
    ButtonClearImage = new QPushButton(QStringLiteral("Clear Image"), page);
    ButtonClearImage->setObjectName(QStringLiteral("ButtonClearImage"));
    commands->addWidget(ButtonLoadImage);
    commands->addWidget(ButtonClearImage);
    commands->addStretch();
    layout->addLayout(commands);
    layout->addStretch();
    connect(ButtonLoadImage, &QPushButton::clicked, this, &TForm1::ButtonLoadImageClick);
    connect(ButtonClearImage, &QPushButton::clicked, this, &TForm1::ButtonClearImageClick);
    return page;
}

QWidget *TForm1::buildCommentsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetComments"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageHeader(page, QStringLiteral("Comments")));
    QHBoxLayout *top = productPanels(page, QStringLiteral("Comments"), &PanelCommentsPLU, &PanelCommentsSKU);
    top->addStretch();
    layout->addLayout(top);
    auto memo = [&](const QString &name, const QString &caption) {
        auto *edit = new QPlainTextEdit(page);
        edit->setObjectName(name);
        MemoText(edit, caption);
        return edit;
    };
    layout->addWidget(new QLabel(QStringLiteral("POS Comments or Add-On Sales Comments:"), page));
    Memo2 = memo(QStringLiteral("Memo2"), QStringLiteral("POS Comments"));
    layout->addWidget(Memo2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Other Comments or Web Comments:"), page));
    // Two rows of tag buttons, so the page fits a 1024 pixels wide screen.
    auto *tags = new QGridLayout;
    const QList<HtmlTag> &all = TagInsertion::tags();
    const int perRow = int((all.size() + 1) / 2);
    for (int i = 0; i < all.size(); ++i) {
        const HtmlTag &tag = all.at(i);
        auto *button = new QPushButton(tag.caption, page);
        button->setFocusPolicy(Qt::NoFocus);  // the memo keeps its selection
        connect(button, &QPushButton::clicked, this, [this, tag] { InsertTag(tag.opening, tag.closing); });
        tags->addWidget(button, i / perRow, i % perRow);
    }
    tags->setColumnStretch(perRow, 1);
    layout->addLayout(tags);
    Memo1 = memo(QStringLiteral("Memo1"), QStringLiteral("Other Comments"));
    layout->addWidget(Memo1, 2);
    auto *bottom = new QHBoxLayout;
    SpeedButton4 = new QPushButton(QStringLiteral("Apply Comments"), page);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    bottom->addWidget(SpeedButton4);
    bottom->addStretch();
    layout->addLayout(bottom);
    connect(SpeedButton4, &QPushButton::clicked, this, &TForm1::SpeedButton4Click);
    return page;
}

// The page buttons show only while a product is shown in View mode; Image only with pictures on.
void TForm1::showPageButtons()
{
    const bool shown = Mode() == ViewMode && !CurrentPLU.isEmpty() && SpeedButtonClone->isVisibleTo(this);
    for (QWidget *button : std::initializer_list<QWidget *>{ButtonStyleDetails, ButtonStock, ButtonComments})
        button->setVisible(shown);
    ButtonImage->setVisible(shown && Office::DMDB->Settings->LOUseImages);
}

void TForm1::setPagePanels(QLabel *plu, QLabel *sku)
{
    plu->setText(CurrentPLU);
    sku->setText(EditSKU->text());
}

void TForm1::ButtonStyleDetailsClick()
{
    PageControl->setCurrentWidget(TabSheetDetails);
}

// ---------------------------------------------------------------------------------------
// Branch stock
// ---------------------------------------------------------------------------------------

void TForm1::ButtonStockClick()
{
    setEnabled(false);
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    setPagePanels(PanelStockPLU, PanelStockSKU);
    wait.Show(QStringLiteral("Please wait... Loading Stock"));
    LoadStockGrid();
    ButtonAddStock->setVisible(true);
    ButtonEditStock->setVisible(true);
    ButtonCancelStock->setVisible(false);
    ButtonApplyStock->setVisible(false);
    PageControl->setCurrentWidget(TabSheetStockDetails);
    setEnabled(true);
    wait.Close();
}

void TForm1::LoadStockGrid()
{
    QList<BranchStockLine> lines;
    try {
        lines = BranchStockPage(Office::DMDB->DBSessionRemote).load(CurrentPLU);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(QStringLiteral("The stock could not be read: ") + error.message());
    }
    StringGridStock->LoadLines(lines);
    m_loadedStock = lines;
    // Read-only until Add or Edit; the popup menu stays offered.
    StringGridStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TForm1::ButtonAddStockClick()
{
    if (!Office::DMDB->CheckSecurity(EditStockRight, true))
        return;
    PanelStockAction->setText(AddMode);
    StringGridStock->SetFigures(QStringLiteral("0"));
    startStockEntry();
}

void TForm1::ButtonEditStockClick()
{
    if (!Office::DMDB->CheckSecurity(EditStockRight, true))
        return;
    PanelStockAction->setText(EditMode);
    startStockEntry();
}

void TForm1::startStockEntry()
{
    StringGridStock->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                     | QAbstractItemView::EditKeyPressed);
    if (StringGridStock->BranchRows() > 0)
        StringGridStock->setCurrentCell(0, BranchStockPage::ColStock);
    StringGridStock->setFocus();
    ButtonAddStock->setVisible(false);
    ButtonEditStock->setVisible(false);
    ButtonCancelStock->setVisible(true);
    ButtonApplyStock->setVisible(true);
}

void TForm1::ButtonCancelStockClick()
{
    ButtonStockClick();
}

void TForm1::ButtonApplyStockClick()
{
    // A cell still being typed in counts.
    if (QWidget *editor = StringGridStock->focusWidget(); editor && editor != StringGridStock)
        StringGridStock->setFocus();
    const BranchStockPage::How how = PanelStockAction->text() == AddMode ? BranchStockPage::How::Add : BranchStockPage::How::Edit;
    setEnabled(false);
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    BranchStockPage::Outcome outcome;
    for (;;) {
        outcome = BranchStockPage(Office::DMDB->DBSessionRemote).apply(CurrentPLU, StringGridStock->Lines(), how, m_loadedStock);
        if (outcome.clashes.isEmpty())
            break;
        // Another user (a sale, goods in, another desk) changed these figures meanwhile.
        wait.Close();
        Office::DMDB->WriteLog(QStringLiteral("Stock of ") + CurrentPLU + QStringLiteral(" changed meanwhile: ") + outcome.clashText(), true);
        if (!Meanwhile::askKeepMine(QStringLiteral("The stock of product ") + CurrentPLU, outcome.clashText(),
                                    QStringLiteral("nothing is saved and the stock is shown as it is stored now."))) {
            setEnabled(true);
            ButtonStockClick();
            return;
        }
        for (const BranchStockPage::Clash &clash : std::as_const(outcome.clashes)) {
            for (BranchStockLine &line : m_loadedStock) {
                if (line.branchId == clash.branchId)
                    line.setCell(clash.column, clash.stored);
            }
        }
        wait.Show(QStringLiteral("Please wait..."));
    }
    wait.Close();
    setEnabled(true);
    if (!outcome.saved) {
        // Nothing was written: the typed cells stay for the user to put right.
        Office::DMDB->LogException(outcome.message);
        Office::DMDB->ShowMsg(outcome.message);
        return;
    }
    FormShow();  // the product's totals as they are now
    Office::DMDB->ShowMsg(outcome.message);
    ButtonStockClick();
}

void TForm1::CopyStock(BranchStockPage::Copy copy)
{
    if (!Office::DMDB->CheckSecurity(EditStockRight, true))
        return;
    const BranchStockPage::Outcome outcome =
        BranchStockPage(Office::DMDB->DBSessionRemote).copyStock(CurrentPLU, StringGridStock->Lines(), copy);
    if (!outcome.saved)
        Office::DMDB->LogException(outcome.message);
    Office::DMDB->ShowMsg(outcome.message);
    if (outcome.saved)
        ButtonStockClick();
}

void TForm1::ViewTagsmith1Click()
{
    if (!Office::DMDB->CheckSecurity(QStringLiteral("Ticket Printer"), true))
        return;
    // Opened from the programs' folder, never from wherever the current folder happens to be.
    if (!ProgramLauncher::current().openProgram(QStringLiteral("Tagsmith")))
        Office::DMDB->WriteLog(QStringLiteral("The ticket printer Tagsmith could not be opened: it is not in the programs' folder."), true);
}

// ---------------------------------------------------------------------------------------
// Picture and comments
// ---------------------------------------------------------------------------------------

void TForm1::ButtonImageClick()
{
    PageControl->setCurrentWidget(TabSheetImage);
    setPagePanels(PanelImagePLU, PanelImageSKU);
    const bool editing = Mode() == AddMode || Mode() == EditMode;
    ButtonLoadImage->setVisible(editing);
    ButtonClearImage->setVisible(editing);
}

void TForm1::ButtonLoadImageClick()
{
    QFileDialog dialog(this, QString(), QString(), QStringLiteral("JPEG Image File (*.jpg)"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("JPG"));
    if (Dialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString error;
    const QImage chosen = ProductPictures::readChosen(dialog.selectedFiles().constFirst(), &error);
    if (chosen.isNull()) {
        // The picture shown before stays: a file that cannot be read loses nothing.
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(error);
        return;
    }
    Picture = QPixmap::fromImage(chosen);
    ImageLarge->setPixmap(Picture);
    ImageLarge->setVisible(true);
}

void TForm1::ButtonClearImageClick()
{
    Picture = QPixmap();
    ImageLarge->setVisible(false);
    // A product being added (a clone too) has no file of its own yet: nothing to let go.
    if (Mode() != EditMode)
        return;
    // The file goes only once a save without a picture has committed; Cancel keeps it.
    try {
        const std::optional<ProductRecord> stored = ProductStore(Office::DMDB->DBSessionRemote).load(CurrentPLU);
        PictureToDelete = stored ? stored->imageFileName : QString();
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
}

void TForm1::ButtonCommentsClick()
{
    setEnabled(false);
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    setPagePanels(PanelCommentsPLU, PanelCommentsSKU);
    std::optional<ProductCommentTexts> texts;
    try {
        texts = ProductComments(Office::DMDB->DBSessionRemote).load(CurrentPLU);
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
    Memo1->setPlainText(texts ? texts->comments : QString());
    Memo2->setPlainText(texts ? texts->posComments : QString());
    m_loadedComments = texts ? ProductComments::loaded(*texts) : LoadedRow();
    PageControl->setCurrentWidget(TabSheetComments);
    wait.Close();
    setEnabled(true);
}

void TForm1::SpeedButton4Click()
{
    if (const QString refusal = TextTooLong(TabSheetComments); !refusal.isEmpty()) {
        Office::DMDB->ShowMsg(refusal);
        return;
    }
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    QString failure;
    const ProductCommentTexts texts{Memo2->toPlainText(), Memo1->toPlainText()};
    for (;;) {
        ProductComments::SaveResult result;
        try {
            result = ProductComments(Office::DMDB->DBSessionRemote).save(CurrentPLU, m_loadedComments, texts);
        } catch (const DbError &error) {
            Office::DMDB->LogException(error);
            failure = QStringLiteral("The comments could not be saved: ") + error.message();
            break;
        }
        if (result.outcome == ProductComments::Outcome::NotFound)
            failure = QStringLiteral("Product %1 no longer exists: it has been deleted meanwhile. The comments were not saved.")
                          .arg(CurrentPLU);
        if (result.outcome != ProductComments::Outcome::ChangedMeanwhile)
            break;
        // Another user saved these comments meanwhile: keep the user's, or show theirs.
        wait.Close();
        const QString details = Meanwhile::describe(result.clashes, ProductStore::columnCaptions());
        Office::DMDB->WriteLog(QStringLiteral("Comments of ") + CurrentPLU + QStringLiteral(" changed meanwhile: ") + details, true);
        if (!Meanwhile::askKeepMine(QStringLiteral("The comments of product ") + CurrentPLU, details)) {
            ButtonCommentsClick();
            return;
        }
        m_loadedComments.accept(result.clashes);
        wait.Show(QStringLiteral("Please wait..."));
    }
    wait.Close();
    if (failure.isEmpty())
        m_loadedComments = ProductComments::loaded(texts);
    Office::DMDB->ShowMsg(failure.isEmpty() ? QStringLiteral("Comments were saved successfully!") : failure);
}

void TForm1::InsertTag(const QString &opening, const QString &closing)
{
    QTextCursor cursor = Memo1->textCursor();
    const TagInsertion inserted = TagInsertion::insert(Memo1->toPlainText(), cursor.selectionStart(),
                                                       cursor.selectionEnd() - cursor.selectionStart(), opening, closing);
    Memo1->setPlainText(inserted.text);
    cursor = Memo1->textCursor();
    cursor.setPosition(inserted.caret);
    Memo1->setTextCursor(cursor);
    Memo1->setFocus();
}

// ---------------------------------------------------------------------------------------
// The list editors
// ---------------------------------------------------------------------------------------

// Starts the editor, waits for it with the form disabled (it goes on painting), reloads the
// list and selects again the entry of the ID selected before, without the list's change
// handlers running.
void TForm1::runListEditor(const QString &program, QComboBox *list, const std::function<void()> &reload)
{
    setEnabled(false);
    const QString id = ComboSelectedValue(list);
    Office::DMDB->RunProgram(program, Office::DMDB->ExePath, true);
    {
        const QSignalBlocker quiet(list);
        reload();
        if (!id.isEmpty())
            list->setCurrentIndex(SelectComboByID(id.toLongLong(), list));
    }
    setEnabled(true);
}

void TForm1::Label2DblClick()
{
    runListEditor(QStringLiteral("Suppliers"), ComboBoxSuppliers, [this] { LoadSuppliers(); });
}

void TForm1::Label10DblClick()
{
    runListEditor(QStringLiteral("Categories"), ComboBoxCategories, [this] { LoadCategories(); });
}

void TForm1::Label11DblClick()
{
    const QString category = ComboSelectedValue(ComboBoxCategories);
    const QString department = ComboSelectedValue(ComboBoxDepartments);
    runListEditor(QStringLiteral("Departments"), ComboBoxCategories, [&] {
        LoadCategories();
        // With no category chosen there is nothing to reselect, and the departments stay.
        if (category.isEmpty())
            return;
        ComboBoxCategories->setCurrentIndex(SelectComboByID(category.toLongLong(), ComboBoxCategories));
        const QSignalBlocker quiet(ComboBoxDepartments);
        LoadDepartments();
        if (!department.isEmpty())
            ComboBoxDepartments->setCurrentIndex(SelectComboByID(department.toLongLong(), ComboBoxDepartments));
    });
}

void TForm1::Label6DblClick()
{
    runListEditor(QStringLiteral("Marques"), ComboBoxBrands, [this] { LoadBrands(); });
}

void TForm1::Label9DblClick()
{
    runListEditor(QStringLiteral("Taxbands"), ComboBoxTaxbands, [this] { LoadVATList(); });
}
