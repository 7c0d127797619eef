#include "office/purchasing/buyline/form1.h"

#include "core/linequantity.h"

#include "office/purchasing/buyline/commandshapes.h"

#include "common/dialogs/waitclass.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/meanwhile.h"
#include "office/framework/storednames.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "office/framework/pickdialogs/formaddproducts.h"
#include "office/framework/pickdialogs/formreturnssearchresults.h"
#include "office/framework/pickdialogs/formsupplierlist.h"
#include "office/framework/programlauncher.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/purchasing/documentfields.h"
#include "office/purchasing/buyline/formeditorderline.h"
#include "office/purchasing/buyline/formoptions.h"
#include "office/purchasing/buyline/formstyles.h"
#include "office/purchasing/buyline/ordergrid.h"
#include "office/purchasing/orderprints.h"
#include "office/purchasing/orderstore.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Office::DMDB;

namespace {

const QString PleaseSelectOrder = QStringLiteral("Please select a purchase order.");
const QString LoadingOrder = QStringLiteral("Loading Purchase Order... Please wait...");

using DocumentFields::caption;
using DocumentFields::dateText;
using DocumentFields::edit;
using DocumentFields::picker;
using DocumentFields::totalPanel;

} // namespace

TForm1::TForm1(QWidget *parent)
    : DocumentWindow(QStringLiteral("Purchase Orders"), parent)
{
    setObjectName(QStringLiteral("Form1"));
    StartUpAndLoadLogo(ImageLogo);
    ImagesPath = DMDB->Settings->GetImagesPath();

    auto *content = new QVBoxLayout(Content);
    auto *header = new QGridLayout;
    CreateSupplierAndSearch();
    EditNo = edit(Content, QStringLiteral("EditNo"));
    EditNo->setEnabled(false);
    EditRef = edit(Content, QStringLiteral("EditRef"), 30, QStringLiteral("Order Reference"));
    DateTimePickerOrderDate = picker(Content, QStringLiteral("DateTimePickerOrderDate"));
    DateTimePickerDelStart = picker(Content, QStringLiteral("DateTimePickerDelStart"));
    DateTimePickerDelEnd = picker(Content, QStringLiteral("DateTimePickerDelEnd"));
    EditReason = edit(Content, QStringLiteral("EditReason"), 250, QStringLiteral("Order Reason"));
    EditStaff = edit(Content, QStringLiteral("EditStaff"));
    EditStaff->setEnabled(false);
    PanelStatus = new QLabel(Content);
    PanelStatus->setObjectName(QStringLiteral("PanelStatus"));
    PanelStatus->setAlignment(Qt::AlignCenter);
    PanelStatus->setMinimumWidth(120);
    header->addWidget(caption(Content, QStringLiteral("Supplier:")), 0, 0);
    header->addWidget(PanelSupplier, 0, 1);
    header->addWidget(caption(Content, QStringLiteral("Order No:")), 1, 0);
    header->addWidget(EditNo, 1, 1);
    header->addWidget(caption(Content, QStringLiteral("Order Reference:")), 2, 0);
    header->addWidget(EditRef, 2, 1);
    header->addWidget(caption(Content, QStringLiteral("Order Date:")), 0, 2);
    header->addWidget(DateTimePickerOrderDate, 0, 3);
    header->addWidget(caption(Content, QStringLiteral("Start Del Date:")), 1, 2);
    header->addWidget(DateTimePickerDelStart, 1, 3);
    header->addWidget(caption(Content, QStringLiteral("End Del Date:")), 2, 2);
    header->addWidget(DateTimePickerDelEnd, 2, 3);
    header->addWidget(caption(Content, QStringLiteral("Order Reason:")), 3, 0);
    header->addWidget(EditReason, 3, 1, 1, 3);
    header->addWidget(caption(Content, QStringLiteral("Ordered By:")), 4, 0);
    header->addWidget(EditStaff, 4, 1);
    header->addWidget(PanelStatus, 0, 4);
    header->addWidget(ButtonSearch, 4, 3);
    header->setColumnStretch(1, 1);
    content->addLayout(header);

    AddLinesGrid(content, ColumnCount, PictureSide);
    AddLineButtons(content, QStringLiteral("green"));

    auto *print = AddCommand(QStringLiteral("ButtonPrint"), QStringLiteral("Print"), QStringLiteral("print"));
    auto *add = AddCommand(QStringLiteral("ButtonAdd"), QStringLiteral("Add"), QStringLiteral("add"));
    auto *editOrder = AddCommand(QStringLiteral("ButtonEdit"), QStringLiteral("Edit Order"), QStringLiteral("edit"));
    ButtonIntakebay = AddCommand(QStringLiteral("ButtonIntakebay"), QStringLiteral("Book Goods In"), QStringLiteral("add"));
    ButtonIntakebay->setFixedWidth(96);
    auto *cancel = AddCommand(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), QStringLiteral("cancel"));
    auto *apply = AddCommand(QStringLiteral("ButtonApply"), QStringLiteral("Save"), QStringLiteral("save"));
    auto *shapes = new CommandShapes(this);
    for (QToolButton *command : {print, add, editOrder, ButtonIntakebay, cancel, apply})
        shapes->add(command);
    connect(print, &QToolButton::clicked, this, &TForm1::ButtonPrintClick);
    connect(add, &QToolButton::clicked, this, &TForm1::ButtonAddClick);
    connect(editOrder, &QToolButton::clicked, this, &TForm1::ButtonEditClick);
    connect(ButtonIntakebay, &QToolButton::clicked, this, &TForm1::ButtonIntakebayOnClick);
    connect(cancel, &QToolButton::clicked, this, &TForm1::ButtonCancelClick);
    connect(apply, &QToolButton::clicked, this, &TForm1::ButtonApplyClick);
    connect(ButtonSearch, &QPushButton::clicked, this, &TForm1::ButtonSearchClick);
    connect(ButtonAddProducts, &QPushButton::clicked, this, &TForm1::ButtonAddProductsClick);
    connect(ButtonDeleteProducts, &QPushButton::clicked, this, &TForm1::ButtonDeleteProductsClick);
    connect(ButtonDeleteAllProducts, &QPushButton::clicked, this, &TForm1::ButtonDeleteAllProductsClick);

    PopupMenuPOGrid = new QMenu(this);
    PopupMenuPOGrid->setObjectName(QStringLiteral("PopupMenuPOGrid"));
    PopupMenuPOGrid->addAction(QStringLiteral("Product Details"), this, &TForm1::PPMPOPLUDetailsClick);
    QMenu *barcodes = PopupMenuPOGrid->addMenu(QStringLiteral("Print Barcodes"));
    barcodes->addAction(QStringLiteral("Ordered Qty"), this, &TForm1::PPMPOOrderedClick);
    barcodes->addAction(QStringLiteral("Delivered Qty"), this, &TForm1::PPMPODeliveredClick);
    PopupMenuPOGrid->addSeparator();
    PopupMenuPOGrid->addAction(QStringLiteral("Edit Order Line"), this, &TForm1::PPMPOEditOrderLineClick);
    PopupMenuPOGrid->addAction(QStringLiteral("Delete Order Line"), this, &TForm1::PPMPODeleteOrderLineClick);
    PopupMenuPOGrid->addSeparator();
    PopupMenuPOGrid->addAction(QStringLiteral("Cancel Order"), this, &TForm1::ToggleOrderStatus);
    connect(StringGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenuPOGrid->popup(StringGrid2->viewport()->mapToGlobal(point)); });
    connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this] { PPMPOEditOrderLineClick(); });

    m_suppliers = std::make_unique<Office::Purchasing::TFormSuppliers>(Office::Purchasing::TFormSuppliers::Build::Orders, this);
    m_addProducts = std::make_unique<TFormAddProducts>(TFormAddProducts::Build::OrderLine, this);
    m_addProducts->ImagesPath = ImagesPath;
    m_search = std::make_unique<Office::TFormAdvancedSearch>(Office::TFormAdvancedSearch::Build::PurchaseOrder, this);
    m_results = std::make_unique<TFormReturnsSearchResults>(TFormReturnsSearchResults::Build::Orders, this);
    m_styles = std::make_unique<TFormStyles>(this);

    ClearOrder();
    SetViewMode();
    setFirstShow([this] { FirstShow(); });
}

TForm1::~TForm1() = default;

void TForm1::FirstShow()
{
    if (!ConnectAndCheckProgramRight(QStringLiteral("Buyline"))) {
        EndOfficeProgram();
        return;
    }
    FormShow();
}

void TForm1::FormShow()
{
    ClearOrder();
    SetViewMode();
    if (CurrentOrderNo.isEmpty())
        return;
    TWaitClass wait;
    wait.Show(LoadingOrder);
    LoadOrder(CurrentOrderNo);
}

void TForm1::LoadOrder(const QString &number)
{
    try {
        OrderStore store(DMDB->DBSessionRemote);
        const std::optional<PurchaseOrder> order = store.load(number);
        if (!order)
            return;
        m_order = *order;
        SupplierID = QString::number(m_order.supplierId);
        ShowOrder();
    } catch (const std::exception &error) {
        Fail(error);
    }
}

void TForm1::ClearOrder()
{
    m_order = PurchaseOrder();
    m_order.status.clear();
    m_order.orderDate = QDate::currentDate();
    m_proposed.reset();
    ShowOrder();
}

void TForm1::ShowOrder()
{
    PanelSupplier->setText(m_order.supplierName);
    EditNo->setText(m_order.number);
    EditRef->setText(m_order.reference);
    EditReason->setText(m_order.reason);
    EditStaff->setText(m_order.orderedBy);
    PanelStatus->setText(m_order.status);
    PanelStatus->setStyleSheet(m_order.status == PurchaseOrder::Cancelled
                                   ? QStringLiteral("QLabel { background-color: red; color: white; font-weight: bold; }")
                                   : QStringLiteral("QLabel { background-color: lime; font-weight: bold; }"));
    PanelStatus->setVisible(!m_order.status.isEmpty());
    DateTimePickerOrderDate->setDate(m_order.orderDate.isValid() ? m_order.orderDate : QDate::currentDate());
    if (m_order.deliveryStart.isValid())
        DateTimePickerDelStart->setDate(m_order.deliveryStart);
    if (m_order.deliveryEnd.isValid())
        DateTimePickerDelEnd->setDate(m_order.deliveryEnd);

    const int selected = SelectedLine();
    FillOrderGrid(StringGrid2, m_order, DMDB->Settings->LOUseImages ? ImagesPath : QString());
    if (m_order.lineCount() > 0)
        StringGrid2->selectRow(std::clamp(selected, 0, m_order.lineCount() - 1));
    ShowTotals(m_order.totalQuantity(), m_order.totalCost(), m_order.totalRetail());
}

void TForm1::SetViewMode()
{
    SetModeCaption(EditorMode::View);
    ShowModeCommands(EditorMode::View);
    ButtonIntakebay->setVisible(true);
    SetHeaderEditable(false);
    for (QDateEdit *date : {DateTimePickerOrderDate, DateTimePickerDelStart, DateTimePickerDelEnd})
        date->setEnabled(false);
}

void TForm1::SetEditMode(const QString &caption)
{
    ShowModeCommands(EditorMode::Edit);
    PanelAction->setText(caption);
    ButtonIntakebay->setVisible(false);
    SetHeaderEditable(true);
    for (QDateEdit *date : {DateTimePickerOrderDate, DateTimePickerDelStart, DateTimePickerDelEnd})
        date->setEnabled(true);
}

void TForm1::ReadHeader()
{
    m_order.reference = EditRef->text();
    m_order.reason = EditReason->text();
    m_order.orderDate = DateTimePickerOrderDate->date();
    m_order.deliveryStart = DateTimePickerDelStart->date();
    m_order.deliveryEnd = DateTimePickerDelEnd->date();
}

bool TForm1::ChooseSuggestion(qint64 supplierId, const QString &supplierName, QStringList *ticked)
{
    Suggestion suggestion(DMDB->DBSessionRemote);
    const QStringList products = suggestion.products(supplierId);
    if (products.isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("There are no products for this supplier."));
        return false;
    }
    m_styles->SetItems(products);
    m_styles->PanelSupplier->setText(supplierName);
    for (;;) {
        if (Dialogs::exec(*m_styles) != QDialog::Accepted)
            return false;
        const QStringList lines = m_styles->CheckedItems();
        if (!lines.isEmpty()) {
            ticked->clear();
            for (const QString &line : lines)
                ticked->append(line.section(QLatin1Char('='), -1));
            return true;
        }
        DMDB->ShowMsg(QStringLiteral("Please one or more products."));
    }
}

void TForm1::ButtonAddClick()
{
    SuggestedOrderNo.clear();
    try {
        OrderStore store(DMDB->DBSessionRemote);
        m_suppliers->SetItems(store.suppliers());
        if (Dialogs::exec(*m_suppliers) != QDialog::Accepted)
            return;
        const qint64 supplierId = ListSelectedValue(m_suppliers->ListBox1).toLongLong();
        // The order keeps the supplier's name as stored, read by its ID: the list shows it changed.
        const QString supplierName = StoredNames::parameter(DMDB->DBSessionRemote, QString::number(supplierId));
        QStringList ticked;
        bool suggest = DMDB->ConfirmMsg(QStringLiteral("Would you like to suggest a order for this supplier?"));
        if (suggest && !ChooseSuggestion(supplierId, supplierName, &ticked))
            return;
        const Suggestion::Level level = Suggestion::Level(m_styles->ComboBoxMinMax->currentIndex() == 1);

        SupplierID = QString::number(supplierId);
        SetEditMode(QStringLiteral("Add"));
        ClearOrder();
        const OrderNumber number = store.proposeNumber(supplierName, DMDB->UserID, DMDB->UserName);
        m_proposed = number;
        m_order.supplierId = supplierId;
        m_order.supplierName = supplierName;
        m_order.orderedBy = DMDB->UserName;
        m_order.number = number.text();
        m_order.reference = number.text();
        m_order.status = PurchaseOrder::Active;
        const qint64 leadTime = store.supplierAddress(supplierId).leadTime;
        m_order.orderDate = QDate::currentDate();
        m_order.deliveryStart = m_order.orderDate.addDays(leadTime);
        m_order.deliveryEnd = m_order.deliveryStart.addDays(leadTime);
        if (suggest) {
            setEnabled(false);
            TWaitClass wait;
            wait.Show(QStringLiteral("Please wait...  Loading Re-order Stock!"));
            Suggestion(DMDB->DBSessionRemote).fill(m_order, supplierId, ticked, level);
            SuggestedOrderNo = m_order.number;
            SuggestedLevel = level;
            setEnabled(true);
        }
        ShowOrder();
        EditRef->setFocus();
        EditRef->selectAll();
    } catch (const std::exception &error) {
        setEnabled(true);
        Fail(error);
    }
}

void TForm1::ButtonAddProductsClick()
{
    if (ModeText() == QLatin1String("View"))
        return;
    try {
        const int selected = SelectedLine();
        const QString plu = selected >= 0 ? m_order.line(selected).product.plu : QString();
        TFormAddProducts &dialog = *m_addProducts;
        dialog.EditPLU->setText(plu);
        dialog.PanelPLU->setText(plu);
        dialog.PanelSupplier->setText(PanelSupplier->text());
        dialog.SupplierID = SupplierID;
        if (!plu.isEmpty())
            dialog.ButtonSearchClick();
        else
            dialog.ButtonClearGridClick();
        if (Dialogs::exec(dialog) != QDialog::Accepted)
            return;
        const QString chosen = dialog.PanelPLU->text();
        if (chosen.isEmpty()) {
            DMDB->ShowMsg(QStringLiteral("Please select a Products!"));
            return;
        }
        OrderStore store(DMDB->DBSessionRemote);
        const std::optional<OrderProduct> product = store.product(chosen);
        if (!product)
            return;
        ReadHeader();
        int last = -1;
        if (const QString refused = dialog.QuantityRefusal(); !refused.isEmpty()) {
            DMDB->ShowMsg(refused);
            return;
        }
        for (const qint64 quantity : dialog.BranchQuantities()) {
            if (quantity > 0)
                last = m_order.addProduct(*product, quantity);
        }
        ShowOrder();
        if (last >= 0)
            StringGrid2->selectRow(last);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::ButtonDeleteProductsClick()
{
    if (m_order.totalQuantity() == 0) {
        DMDB->ShowMsg(QStringLiteral("There are no products to delete!"));
        return;
    }
    const int selected = SelectedLine();
    if (selected < 0)
        return;
    ReadHeader();
    if (m_order.removeLine(selected) == PurchaseOrder::Change::BookedIn) {
        DMDB->ShowMsg(PurchaseOrder::bookedInMessage(m_order.line(selected).product.plu));
        return;
    }
    ShowOrder();
}

void TForm1::ButtonDeleteAllProductsClick()
{
    if (m_order.lineCount() == 0) {
        DMDB->ShowMsg(QStringLiteral("There are no products to delete!"));
        return;
    }
    if (!DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to Delete All Products?")))
        return;
    ReadHeader();
    QString booked;
    if (!m_order.removeAllLines(&booked))
        DMDB->ShowMsg(PurchaseOrder::bookedInMessage(booked));
    ShowOrder();
}

void TForm1::ButtonApplyClick()
{
    if (ModeText() == QLatin1String("View"))
        return;
    EditRef->setText(EditRef->text().trimmed());
    EditReason->setText(EditReason->text().trimmed());
    if (const QString tooLong = TextTooLong(Content); !tooLong.isEmpty()) {
        DMDB->ShowMsg(tooLong);
        return;
    }
    if (EditRef->text().isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("Please enter order reference."));
        EditRef->setFocus();
        return;
    }
    if (EditReason->text().isEmpty())
        EditReason->setText(EditRef->text());
    if (m_order.totalQuantity() == 0) {
        DMDB->ShowMsg(QStringLiteral("Please add some products to the order."));
        StringGrid2->setFocus();
        return;
    }
    if (!DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to save this order?"))
        || !DMDB->ConfirmMsg(QStringLiteral("Are you REALLY sure you want to save this order?")))
        return;

    ReadHeader();
    PurchaseOrder saving = m_order;
    OrderSaveResult result;
    for (;;) {
        try {
            TWaitClass wait;
            wait.Show(QStringLiteral("Please wait saving ") + m_order.number);
            OrderStore store(DMDB->DBSessionRemote);
            result = store.save(saving, m_proposed, DMDB->UserID.toLongLong(), QDateTime::currentDateTime());
        } catch (const std::exception &error) {
            Fail(error);
            return;
        }
        if (result.outcome != OrderSaveResult::Outcome::ChangedMeanwhile)
            break;
        // Another desk saved this order meanwhile: the user keeps their lines or reloads.
        DMDB->WriteLog(QStringLiteral("Order ") + result.number + QStringLiteral(" changed meanwhile: ") + result.clashText(), true);
        if (!Meanwhile::askKeepMine(QStringLiteral("Order ") + result.number, result.clashText())) {
            CurrentOrderNo = result.number;
            FormShow();
            return;
        }
        saving.loadedHeader.accept(result.headerClashes);
        DocumentLines::accept(saving.loadedLines, result.lineClashes);
    }
    if (!result.saved()) {
        DMDB->ShowMsg(PurchaseOrder::bookedInMessage(result.plu));
        return;
    }
    if (m_proposed && SuggestedOrderNo == m_proposed->text())
        SuggestedOrderNo = result.number;
    m_order = saving;
    m_proposed.reset();
    if (!SuggestedOrderNo.isEmpty() && result.number == SuggestedOrderNo
        && !DMDB->ConfirmMsg(QStringLiteral("This order was automatically generated, would you like to keep the min and max stock levels?"))) {
        try {
            OrderStore(DMDB->DBSessionRemote).clearLevel(result.number, Suggestion::levelColumn(SuggestedLevel));
        } catch (const std::exception &error) {
            Fail(error);
        }
    }
    CurrentOrderNo = result.number;
    FormShow();
}

void TForm1::ButtonCancelClick()
{
    if (ModeText() != QLatin1String("View"))
        FormShow();
}

void TForm1::ButtonEditClick()
{
    if (PanelSupplier->text().isEmpty()) {
        DMDB->ShowMsg(PleaseSelectOrder);
        return;
    }
    m_proposed.reset();
    SetEditMode(QStringLiteral("Edit"));
}

void TForm1::ButtonSearchClick()
{
    m_search->Panel1->setVisible(true);
    if (Dialogs::exec(*m_search) != QDialog::Accepted)
        return;
    try {
        OrderStore store(DMDB->DBSessionRemote);
        const QList<OrderSummary> orders = store.search(m_search->BuildFilter(true, QStringLiteral("PRODUCTS")));
        if (orders.isEmpty()) {
            DMDB->ShowMsg(QStringLiteral("Unable to find any Records!"));
            return;
        }
        const QStringList headers{"Supplier:", "Order No:", "Order Ref:", "Order Date:", "Order Reason:", "Ordered By:",
                                  "Total Qty:", "Total Cost:", "Total Retail:", "Status:", "Delivered:", "Del. Date:", "OS:"};
        QList<QStringList> rows;
        qint64 quantity = 0;
        Money cost, retail;
        for (const OrderSummary &order : orders) {
            rows.append({order.supplierName, order.number, order.reference, dateText(order.orderDate), order.reason,
                         order.orderedBy, QString::number(order.quantity), order.cost.toText(), order.retail.toText(),
                         order.status, QString::number(order.delivered), dateText(order.deliveryDate),
                         QString::number(order.outstanding())});
            quantity += order.quantity;
            cost += order.cost;
            retail += order.retail;
        }
        const QString chosen = ChooseFound(*m_results, headers, rows, quantity, cost, retail);
        if (chosen.isEmpty())
            return;
        CurrentOrderNo = chosen;
    } catch (const std::exception &error) {
        Fail(error);
        return;
    }
    FormShow();
}

void TForm1::ToggleOrderStatus()
{
    if (ModeText() != QLatin1String("View") || m_order.number.isEmpty()) {
        DMDB->ShowMsg(PleaseSelectOrder);
        return;
    }
    QString status;
    if (m_order.status == PurchaseOrder::Cancelled) {
        if (!DMDB->ConfirmMsg(QStringLiteral("This order is already Cancelled!  Do you want to Activate this order?")))
            return;
        status = PurchaseOrder::Active;
    } else {
        if (!DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to Cancel this order?"))
            || !DMDB->ConfirmMsg(QStringLiteral("Are you REALLY sure you want to Cancel this order?")))
            return;
        status = PurchaseOrder::Cancelled;
    }
    try {
        TWaitClass wait;
        wait.Show(QStringLiteral("Saving Purchase Order... Please wait..."));
        OrderStore(DMDB->DBSessionRemote).setStatus(m_order.number, status);
    } catch (const std::exception &error) {
        Fail(error);
        return;
    }
    FormShow();
}

void TForm1::PPMPOPLUDetailsClick()
{
    const int selected = SelectedLine();
    if (selected < 0) {
        DMDB->ShowMsg(QStringLiteral("Please select a PLU first!"));
        return;
    }
    try {
        TFormProduct details(this);
        ShowProductDetails(details, m_order.line(selected).product.plu);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::AddTicketsForColumn(int column)
{
    if (PanelSupplier->text().isEmpty()) {
        DMDB->ShowMsg(PleaseSelectOrder);
        return;
    }
    QList<QPair<QString, qint64>> quantities;
    for (const OrderLine &line : m_order.lines())
        quantities.append({line.product.plu, column == ColDelivered ? line.delivered : line.ordered});
    try {
        if (!OrderStore(DMDB->DBSessionRemote).addTickets(quantities))
            DMDB->ShowMsg(QStringLiteral("Branch 1 does not exist. Nothing was saved."));
    } catch (const std::exception &error) {
        Fail(error);
    }
}

void TForm1::PPMPOEditOrderLineClick()
{
    const int selected = SelectedLine();
    if (selected < 0) {
        DMDB->ShowMsg(QStringLiteral("Please select a purchase order line."));
        return;
    }
    if (ModeText() == QLatin1String("View"))
        return;
    try {
        const OrderLine &line = m_order.line(selected);
        DbQuery product(DMDB->DBSessionRemote);
        product.run(QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = :PLU"), {{QStringLiteral(":PLU"), line.product.plu}});
        TFormEditOrderLine dialog(this);
        dialog.Fill(product, ImagesPath);
        dialog.EditOrderedQty->setText(QString::number(line.ordered));
        dialog.EditTotalCost->setText(line.cost.toText());
        dialog.EditTotalRetail->setText(line.retail.toText());
        dialog.TakesQuantity = [&](const QString &quantity) { return QuantityTaken(selected, quantity); };
        if (Dialogs::exec(dialog) != QDialog::Accepted)
            return;
        ReadHeader();
        // Checked on OK already; a window closed otherwise is checked here.
        if (!QuantityTaken(selected, dialog.EditOrderedQty->text()))
            return;
        m_order.setQuantityText(selected, dialog.EditOrderedQty->text());
        ShowOrder();
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

bool TForm1::QuantityTaken(int line, const QString &quantity)
{
    const QString plu = m_order.line(line).product.plu;
    switch (m_order.quantityChange(line, quantity)) {
    case PurchaseOrder::Change::NotANumber:
        DMDB->ShowMsg(LineQuantity::refusal(quantity, QStringLiteral("PLU ") + plu));
        return false;
    case PurchaseOrder::Change::BookedIn:
        DMDB->ShowMsg(PurchaseOrder::bookedInMessage(plu));
        return false;
    case PurchaseOrder::Change::Done:
        break;
    }
    return true;
}

void TForm1::PPMPODeleteOrderLineClick()
{
    const int selected = SelectedLine();
    // Only a saved order shown as stored: in Add or Edit mode the screen differs from it.
    if (selected < 0 || ModeText() != QLatin1String("View") || m_order.number.isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("Please select a purchase order line."));
        return;
    }
    const QString plu = m_order.line(selected).product.plu;
    if (m_order.line(selected).delivered > 0) {
        DMDB->ShowMsg(PurchaseOrder::bookedInMessage(plu));
        return;
    }
    if (!DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to delete this selected order line?"))
        || !DMDB->ConfirmMsg(QStringLiteral("Are you REALLY sure you want to delete this selected order line?")))
        return;
    try {
        if (OrderStore(DMDB->DBSessionRemote).deleteLine(m_order.number, plu))
            DMDB->ShowMsg(QStringLiteral("Order Line: ") + plu + QStringLiteral(" was deleted successfuly"));
        else
            DMDB->ShowMsg(PurchaseOrder::bookedInMessage(plu));
    } catch (const std::exception &error) {
        Fail(error);
    }
    FormShow();
}

void TForm1::ButtonIntakebayOnClick()
{
    QStringList arguments;
    if (!EditNo->text().isEmpty())
        arguments.append(EditNo->text());
    ProgramLauncher::current().startDetached(QStringLiteral("Intakebay"), arguments);
}

void TForm1::ButtonPrintClick()
{
    if (EditNo->text().isEmpty()) {
        DMDB->ShowMsg(PleaseSelectOrder);
        return;
    }
    try {
        OrderStore store(DMDB->DBSessionRemote);
        TFormOptions options(store.suppliers(), this);
        if (Dialogs::exec(options) != QDialog::Accepted)
            return;
        const int choice = options.Choice();
        if (choice == 0) {
            const QString supplier = ComboSelectedValue(options.ComboBoxSuppliers);
            std::optional<qint64> supplierId;
            if (!supplier.isEmpty())
                supplierId = supplier.toLongLong();
            TWaitClass wait;
            wait.Show(LoadingOrder);
            AllOrdersReport report(store.search(SearchFilter(), supplierId));
            wait.Close();
            report.preview(this);
            return;
        }
        // The order as stored: only a saved order shown in View mode prints.
        if (ModeText() != QLatin1String("View")) {
            DMDB->ShowMsg(PleaseSelectOrder);
            return;
        }
        TWaitClass wait;
        wait.Show(LoadingOrder);
        const std::optional<PurchaseOrder> stored = store.loadForPrint(EditNo->text());
        if (!stored) {
            wait.Close();
            DMDB->ShowMsg(PleaseSelectOrder);
            return;
        }
        const SupplierAddress address = store.supplierAddress(stored->supplierId);
        PurchaseOrderReport report(*stored, address, store.company(), PrintLogo());
        wait.Close();
        report.preview(this);
        if (choice == 2) {
            TermsReport terms(address.terms);
            terms.preview(this);
        }
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

