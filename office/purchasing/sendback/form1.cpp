#include "office/purchasing/sendback/form1.h"

#include "common/dialogs/waitclass.h"
#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/storednames.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/officeapplication.h"
#include "office/framework/pickdialogs/formaddproducts.h"
#include "office/framework/pickdialogs/formproduct.h"
#include "office/framework/pickdialogs/formreturnssearchresults.h"
#include "office/framework/pickdialogs/formsupplierlist.h"
#include "office/framework/productpictures.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/purchasing/documentfields.h"
#include "office/purchasing/sendback/formoptions.h"
#include "office/purchasing/sendback/returnprints.h"
#include "office/purchasing/sendback/returnstore.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Office::DMDB;

namespace Sendback {

namespace {

const QString PleaseWait = QStringLiteral("Please wait...");
const QString View = QStringLiteral("View");

using DocumentFields::caption;
using DocumentFields::dateText;
using DocumentFields::edit;
using DocumentFields::picker;
using DocumentFields::totalPanel;

// The grid shows the return's lines; the quantity coloured by its sign, pictures when on.
void FillReturnGrid(QTableWidget *grid, const SupplierReturn &ret, const QString &imagesPath, bool stored)
{
    grid->setUpdatesEnabled(false);
    grid->clearContents();
    grid->setRowCount(std::max(1, ret.lineCount()));
    grid->setHorizontalHeaderLabels({QStringLiteral("Image:"), QStringLiteral("PLU:"), QStringLiteral("SKU:"),
                                     QStringLiteral("Category:"), QStringLiteral("Brand:"), QStringLiteral("Description:"),
                                     QStringLiteral("Department:"), QStringLiteral("Cost:"), QStringLiteral("Retail:"),
                                     QStringLiteral("Qty:")});
    for (int c = 0; c < TForm1::ColumnCount; ++c)
        grid->setColumnWidth(c, 97);
    grid->setColumnWidth(TForm1::ColImage, 47);
    if (stored) {
        grid->setColumnWidth(TForm1::ColQty, 60);
        grid->setColumnWidth(TForm1::ColBrand, 37);
        grid->setColumnWidth(TForm1::ColDescription, 150);
    }
    QFont bold = grid->font();
    bold.setBold(true);
    for (int row = 0; row < ret.lineCount(); ++row) {
        const ReturnLine &line = ret.line(row);
        const QStringList texts{QString(), line.product.plu, line.product.sku, line.product.category, line.product.brand,
                                line.product.description, line.product.department, line.cost.toText(),
                                line.retail.toText(), QString::number(line.quantity)};
        for (int c = 0; c < TForm1::ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            if (c == TForm1::ColQty) {
                // Below 0 red, 0 pale yellow, above 0 pale green.
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setFont(bold);
                item->setBackground(line.quantity < 0 ? QBrush(Qt::red)
                                    : line.quantity == 0 ? QBrush(QColor(255, 255, 191))
                                                         : QBrush(QColor(221, 255, 221)));
                item->setForeground(line.quantity < 0 ? Qt::white : Qt::black);
            } else if (c == TForm1::ColCost || c == TForm1::ColRetail) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            grid->setItem(row, c, item);
        }
        if (!imagesPath.isEmpty()) {
            const QImage picture = ProductPictures(imagesPath).pictureOf(line.product.plu);
            if (!picture.isNull())
                grid->item(row, TForm1::ColImage)->setIcon(QIcon(QPixmap::fromImage(picture)));
        }
    }
    grid->setUpdatesEnabled(true);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : DocumentWindow(QStringLiteral("Returns To Supplier"), parent)
{
    setObjectName(QStringLiteral("Form1"));
    DMDB->StartUp();
    ImagesPath = DMDB->Settings->GetImagesPath();
    LoadCompanyLogo(ImageLogo);
    SetExitImageName(QStringLiteral("ImageHelp"));

    auto *content = new QVBoxLayout(Content);
    auto *header = new QGridLayout;
    CreateSupplierAndSearch();
    EditNo = edit(Content, QStringLiteral("EditNo"));
    EditNo->setEnabled(false);
    ComboBoxSourceBranch = new NameIdComboBox(Content);
    ComboBoxSourceBranch->setObjectName(QStringLiteral("ComboBoxSourceBranch"));
    DateTimePickerRetDate = picker(Content, QStringLiteral("DateTimePickerRetDate"));
    EditReason = edit(Content, QStringLiteral("EditReason"), 250, QStringLiteral("Return Reason"));
    EditRef = edit(Content, QStringLiteral("EditRef"), 30, QStringLiteral("Invoice No/Ref"));
    DateTimePickerInvDate = picker(Content, QStringLiteral("DateTimePickerInvDate"));
    EditStaff = edit(Content, QStringLiteral("EditStaff"));
    EditStaff->setEnabled(false);
    EditStaff->setVisible(false);
    header->addWidget(caption(Content, QStringLiteral("Supplier:")), 0, 0);
    header->addWidget(PanelSupplier, 0, 1);
    header->addWidget(caption(Content, QStringLiteral("Return No:")), 1, 0);
    header->addWidget(EditNo, 1, 1);
    header->addWidget(caption(Content, QStringLiteral("Source Branch:")), 2, 0);
    header->addWidget(ComboBoxSourceBranch, 2, 1);
    header->addWidget(caption(Content, QStringLiteral("Return Date:")), 0, 2);
    header->addWidget(DateTimePickerRetDate, 0, 3);
    header->addWidget(caption(Content, QStringLiteral("Invoice No/Ref:")), 1, 2);
    header->addWidget(EditRef, 1, 3);
    header->addWidget(caption(Content, QStringLiteral("Invoice Date:")), 2, 2);
    header->addWidget(DateTimePickerInvDate, 2, 3);
    header->addWidget(caption(Content, QStringLiteral("Return Reason:")), 3, 0);
    header->addWidget(EditReason, 3, 1, 1, 3);
    header->addWidget(ButtonSearch, 0, 4);
    header->addWidget(EditStaff, 4, 1);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    content->addLayout(header);

    AddLinesGrid(content, ColumnCount, 35, QStringLiteral("QHeaderView::section { background-color: rgb(194, 209, 243); }"));
    AddLineButtons(content, QStringLiteral("rgb(0, 128, 0)"));
    PanelTotalRetail->setStyleSheet(PanelTotalRetail->styleSheet().replace(QStringLiteral("background-color: white"),
                                                                           QStringLiteral("background-color: rgb(128, 255, 0)")));

    auto *print = AddCommand(QStringLiteral("ButtonPrint"), QStringLiteral("Print"), QStringLiteral("print"));
    auto *add = AddCommand(QStringLiteral("ButtonAdd"), QStringLiteral("Add"), QStringLiteral("add"));
    auto *cancel = AddCommand(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), QStringLiteral("cancel"));
    auto *apply = AddCommand(QStringLiteral("ButtonApply"), QStringLiteral("Save"), QStringLiteral("save"));
    connect(print, &QToolButton::clicked, this, &TForm1::ButtonPrintClick);
    connect(add, &QToolButton::clicked, this, &TForm1::ButtonAddClick);
    connect(cancel, &QToolButton::clicked, this, &TForm1::ButtonCancelClick);
    connect(apply, &QToolButton::clicked, this, &TForm1::ButtonApplyClick);
    connect(ButtonSearch, &QPushButton::clicked, this, &TForm1::ButtonSearchClick);
    connect(ButtonAddProducts, &QPushButton::clicked, this, &TForm1::ButtonAddProductsClick);
    connect(ButtonDeleteProducts, &QPushButton::clicked, this, &TForm1::ButtonDeleteProductsClick);
    connect(ButtonDeleteAllProducts, &QPushButton::clicked, this, &TForm1::ButtonDeleteAllProductsClick);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Product Details"), this, &TForm1::PLUDetailsClick);
    PPMRetStock = PopupMenu1->addAction(QStringLiteral("Return to stock"), this, &TForm1::PPMRetStockClick);
    connect(StringGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenu1->popup(StringGrid2->viewport()->mapToGlobal(point)); });

    m_addProducts = std::make_unique<TFormAddProducts>(TFormAddProducts::Build::Returns, this);
    m_addProducts->ImagesPath = ImagesPath;
    m_results = std::make_unique<TFormReturnsSearchResults>(TFormReturnsSearchResults::Build::Returns, this);
    m_product = std::make_unique<TFormProduct>(this);
    m_search = std::make_unique<Office::TFormAdvancedSearch>(Office::TFormAdvancedSearch::Build::Returns, this);

    for (QLineEdit *box : {EditRef, EditReason, EditStaff})
        box->installEventFilter(this);

    ClearReturn();
    SetViewMode();
    setFirstShow([this] { FirstShow(); });
}

TForm1::~TForm1() = default;

void TForm1::FirstShow()
{
    if (!ConnectAndCheckProgramRight(QStringLiteral("Sendback"))) {
        EndOfficeProgram();
        return;
    }
    try {
        ComboBoxSourceBranch->addItems(ReturnStore(DMDB->DBSessionRemote).sourceBranches(DMDB->Settings->LOBranchID));
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
    FormShow();
}

void TForm1::FormShow()
{
    TWaitClass wait;
    wait.Show(PleaseWait);
    ClearReturn();
    SetViewMode();
    try {
        ReturnStore store(DMDB->DBSessionRemote);
        QString number = CurrentReturnNo;
        if (number.isEmpty() || !store.exists(number))
            number = store.firstReturnNumber(DMDB->Settings->LOBranchID);
        if (!number.isEmpty())
            LoadReturn(number);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::LoadReturn(const QString &number)
{
    const std::optional<SupplierReturn> ret = ReturnStore(DMDB->DBSessionRemote).load(number);
    if (!ret)
        return;
    m_return = *ret;
    SupplierID = QString::number(m_return.supplierId);
    ShowReturn();
}

void TForm1::ClearReturn()
{
    m_return = SupplierReturn();
    m_return.returnDate = QDate::currentDate();
    m_return.invoiceDate = QDate::currentDate();
    m_proposed.reset();
    SupplierID.clear();
    ShowReturn();
}

void TForm1::ShowReturn()
{
    PanelSupplier->setText(m_return.supplierName);
    EditNo->setText(m_return.number);
    EditRef->setText(m_return.reference);
    EditReason->setText(m_return.reason);
    EditStaff->setText(m_return.returnedBy);
    DateTimePickerRetDate->setDate(m_return.returnDate.isValid() ? m_return.returnDate : QDate::currentDate());
    DateTimePickerInvDate->setDate(m_return.invoiceDate.isValid() ? m_return.invoiceDate : QDate::currentDate());
    ComboBoxSourceBranch->setCurrentIndex(
        m_return.sourceBranch == 0 ? -1 : FindSourceBranchIndex(QString::number(m_return.sourceBranch)));

    const int selected = SelectedLine();
    FillReturnGrid(StringGrid2, m_return, DMDB->Settings->LOUseImages ? ImagesPath : QString(),
                   !m_return.number.isEmpty() && !m_proposed);
    if (m_return.lineCount() > 0)
        StringGrid2->selectRow(std::clamp(selected, 0, m_return.lineCount() - 1));
    ShowTotals(m_return.totalQuantity(), m_return.totalCost(), m_return.totalRetail());
}

int TForm1::FindSourceBranchIndex(const QString &branchId) const
{
    for (int i = 0; i < ComboBoxSourceBranch->count(); ++i) {
        if (NameIdItem::parse(ComboBoxSourceBranch->itemText(i)).value == branchId)
            return i;
    }
    return -1;
}

void TForm1::SetViewMode()
{
    SetModeCaption(EditorMode::View);
    ShowModeCommands(EditorMode::View);
    SetHeaderEditable(false);
    for (QWidget *w : std::initializer_list<QWidget *>{DateTimePickerRetDate, DateTimePickerInvDate, ComboBoxSourceBranch})
        w->setEnabled(false);
    PPMRetStock->setEnabled(true);
}

void TForm1::SetEditMode()
{
    ShowModeCommands(EditorMode::Add);
    SetModeCaption(EditorMode::Add);
    SetHeaderEditable(true);
    for (QWidget *w : std::initializer_list<QWidget *>{DateTimePickerRetDate, DateTimePickerInvDate, ComboBoxSourceBranch})
        w->setEnabled(true);
    // The lines of a return being keyed have moved no stock yet.
    PPMRetStock->setEnabled(false);
}

void TForm1::ReadHeader()
{
    m_return.reference = EditRef->text();
    m_return.reason = EditReason->text();
    m_return.returnDate = DateTimePickerRetDate->date();
    m_return.invoiceDate = DateTimePickerInvDate->date();
    m_return.sourceBranch = ComboSelectedValue(ComboBoxSourceBranch).toLongLong();
}

void TForm1::ButtonAddClick()
{
    try {
        ReturnStore store(DMDB->DBSessionRemote);
        Office::Purchasing::TFormSuppliers suppliers(Office::Purchasing::TFormSuppliers::Build::Returns, this);
        suppliers.SetItems(store.suppliers());
        if (Dialogs::exec(suppliers) != QDialog::Accepted || ListSelectedValue(suppliers.ListBox1).isEmpty())
            return;
        SetEditMode();
        ClearReturn();
        ComboBoxSourceBranch->setFocus();
        m_return.returnedBy = DMDB->UserName;
        // The return keeps the supplier's name as stored, read by its ID: the list shows it changed.
        m_return.supplierId = ListSelectedValue(suppliers.ListBox1).toLongLong();
        m_return.supplierName = StoredNames::parameter(DMDB->DBSessionRemote, QString::number(m_return.supplierId));
        SupplierID = ListSelectedValue(suppliers.ListBox1);
        m_proposed = store.proposeNumber(m_return.supplierName);
        m_return.number = m_proposed->text();
        ShowReturn();
        if (ComboBoxSourceBranch->count() == 1)
            ComboBoxSourceBranch->setCurrentIndex(0);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::ButtonAddProductsClick()
{
    if (ModeText() == View)
        return;
    const QString source = ComboSelectedValue(ComboBoxSourceBranch);
    if (source.isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("Please select a source branch!"));
        return;
    }
    try {
        TFormAddProducts &dialog = *m_addProducts;
        dialog.SourceBranchID = source;
        dialog.Edit1->clear();
        dialog.PanelSupplier->setText(PanelSupplier->text());
        dialog.SupplierID = QString::number(SupplierID.toLongLong());
        if (Dialogs::exec(dialog) != QDialog::Accepted)
            return;
        const QTableWidgetItem *first = dialog.StringGrid2->rowCount() > 1 ? dialog.StringGrid2->item(1, 0) : nullptr;
        if (!first || first->text().isEmpty())
            return;
        TWaitClass wait;
        wait.Show(PleaseWait);
        const std::optional<ReturnProduct> product = ReturnStore(DMDB->DBSessionRemote).product(dialog.PanelPLU->text());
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
                last = m_return.addProduct(*product, quantity);
        }
        ShowReturn();
        if (last >= 0)
            StringGrid2->selectRow(last);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

void TForm1::ButtonDeleteProductsClick()
{
    if (m_return.totalQuantity() == 0) {
        DMDB->ShowMsg(QStringLiteral("There are no products to delete!"));
        return;
    }
    const int selected = SelectedLine();
    if (selected < 0 || ModeText() == View)
        return;
    ReadHeader();
    m_return.removeLine(selected);
    ShowReturn();
}

void TForm1::ButtonDeleteAllProductsClick()
{
    if (m_return.totalQuantity() == 0) {
        DMDB->ShowMsg(QStringLiteral("There are no products to delete!"));
        return;
    }
    if (ModeText() == View || !DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to Delete All Products?")))
        return;
    ReadHeader();
    m_return.clearLines();
    ShowReturn();
}

bool TForm1::ValidateReturn()
{
    EditRef->setText(TrimLeadingSpaces(EditRef->text()));
    EditReason->setText(TrimLeadingSpaces(EditReason->text()));
    if (const QString tooLong = TextTooLong(Content); !tooLong.isEmpty()) {
        DMDB->ShowMsg(tooLong);
        return false;
    }
    if (EditRef->text().trimmed().isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("Please enter a invoice number/reference."));
        EditRef->setFocus();
        return false;
    }
    if (EditReason->text().trimmed().isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("Please enter Return Reason!"));
        EditReason->setFocus();
        return false;
    }
    if (ComboSelectedValue(ComboBoxSourceBranch).isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("Please select the source branch!"));
        ComboBoxSourceBranch->setFocus();
        return false;
    }
    if (m_return.totalQuantity() == 0) {
        DMDB->ShowMsg(QStringLiteral("Please enter Some Products!"));
        StringGrid2->setFocus();
        return false;
    }
    return true;
}

void TForm1::ButtonApplyClick()
{
    if (ModeText() == View || !m_proposed)
        return;
    if (!ValidateReturn())
        return;
    ReadHeader();
    SupplierReturn saving = m_return;
    ReturnOutcome outcome;
    try {
        TWaitClass wait;
        wait.Show(PleaseWait);
        outcome = ReturnStore(DMDB->DBSessionRemote)
                      .save(saving, *m_proposed, DMDB->UserID.toLongLong(), QDateTime::currentDateTime());
    } catch (const std::exception &error) {
        // Nothing was written: the return stays on the screen to be saved again.
        Fail(error);
        return;
    }
    if (!outcome.done()) {
        DMDB->ShowMsg(outcome.message());
        return;
    }
    CurrentReturnNo = outcome.number;
    FormShow();
}

void TForm1::ButtonCancelClick()
{
    if (ModeText() != View)
        FormShow();
}

void TForm1::ButtonSearchClick()
{
    m_search->Panel1->setVisible(true);
    if (Dialogs::exec(*m_search) != QDialog::Accepted)
        return;
    try {
        TWaitClass wait;
        wait.Show(PleaseWait);
        const QList<ReturnSummary> found = ReturnStore(DMDB->DBSessionRemote)
                                               .search(m_search->BuildFilter(true, QStringLiteral("PRODUCTS")),
                                                       DMDB->Settings->LOBranchID);
        if (found.isEmpty()) {
            wait.Close();
            DMDB->ShowMsg(QStringLiteral("Unable to find any Records!"));
            return;
        }
        const QStringList headers{"Supplier:",   "Return No:", "Return Ref:",   "Return Date:", "Return Reason:",
                                  "Returned By:", "Total Qty:", "Total Cost:", "Total Retail:", "Source Branch:"};
        QList<QStringList> rows;
        rows.reserve(found.size());
        qint64 quantity = 0;
        Money cost, retail;
        for (const ReturnSummary &summary : found) {
            rows.append({summary.supplierName, summary.number, summary.reference, dateText(summary.returnDate),
                         summary.reason, summary.returnedBy, QString::number(summary.quantity), summary.cost.toText(),
                         summary.retail.toText(), summary.sourceBranch});
            quantity += summary.quantity;
            cost += summary.cost;
            retail += summary.retail;
        }
        wait.Close();
        const QString chosen = ChooseFound(*m_results, headers, rows, quantity, cost, retail);
        if (chosen.isEmpty())
            return;
        CurrentReturnNo = chosen;
    } catch (const std::exception &error) {
        Fail(error);
        return;
    }
    FormShow();
}

void TForm1::PLUDetailsClick()
{
    const int selected = SelectedLine();
    if (selected < 0) {
        DMDB->ShowMsg(QStringLiteral("Please select a PLU first!"));
        return;
    }
    try {
        ShowProductDetails(*m_product, m_return.line(selected).product.plu);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
        m_product->EditVATRate->setText(QStringLiteral("0.00"));
    }
}

void TForm1::PPMRetStockClick()
{
    // Only a stored return shown as stored: a return being keyed has moved no stock.
    if (SelectedLine() < 0 || ModeText() != View || m_return.number.isEmpty())
        return;
    try {
        ReturnStore store(DMDB->DBSessionRemote);
        const ReturnOutcome refused{ReturnOutcome::Kind::AlreadyReturned, m_return.number, 0};
        if (store.isReturnedToStock(m_return.number)) {
            DMDB->ShowMsg(refused.message());
            return;
        }
        if (!DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to transfer the stock for this return back to the source branch?")))
            return;
        ReturnOutcome outcome;
        {
            TWaitClass wait;
            wait.Show(QStringLiteral("Returning stock to source branch..."));
            outcome = store.returnToStock(m_return.number);
        }
        DMDB->ShowMsg(outcome.done() ? QStringLiteral("Return stock has been returned to source branch") : outcome.message());
    } catch (const std::exception &error) {
        Fail(error);
    }
}

void TForm1::ButtonPrintClick()
{
    if (EditNo->text().isEmpty()) {
        DMDB->ShowMsg(QStringLiteral("Please add a Returns To Supplier first!"));
        return;
    }
    try {
        TFormOptions options(this);
        if (Dialogs::exec(options) != QDialog::Accepted)
            return;
        ReturnStore store(DMDB->DBSessionRemote);
        if (options.Choice() == 0) {
            TWaitClass wait;
            wait.Show(PleaseWait);
            ReturnsListReport report(store.all());
            wait.Close();
            report.preview(this);
            return;
        }
        // The return as stored: only a saved return shown in View mode prints.
        if (ModeText() != View)
            return;
        TWaitClass wait;
        wait.Show(PleaseWait);
        const std::optional<SupplierReturn> stored = store.load(EditNo->text());
        if (!stored)
            return;
        ReturnNoteReport note(*stored, store.returnsAddress(stored->supplierId), PrintLogo());
        wait.Close();
        note.preview(this);
    } catch (const std::exception &error) {
        DMDB->LogException(error);
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter && (watched == EditRef || watched == EditReason || watched == EditStaff))
        PanelMessage->setText(QStringLiteral("Enter Name here"));
    return DocumentWindow::eventFilter(watched, event);
}

} // namespace Sendback
