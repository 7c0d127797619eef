/*
 * Lets the user find one supplier's product by PLU and type a quantity for it per branch. When the
 * direct lookup fails, the advanced search and the results dialog supply another PLU, which goes
 * through the same lookup. The found row goes to LoadProductGrid, which fills the labels, grid and
 * picture. The steps share the data module's queries: DBQueryRemote1 for products, DBQueryRemote2
 * for branches and DBQueryRemote3 for stock figures, so a step must be done with a query before
 * another reruns it. SupplierID, and SourceBranchID in the returns build, must be set before a
 * search.
 */
#include "office/framework/pickdialogs/formaddproducts.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/focuscolour.h"
#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/pickdialogs/branchgrid.h"
#include "office/framework/pickdialogs/dialoglook.h"
#include "office/framework/productpictures.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A whole number from text as the dialogs hold their IDs; false for text that is no number.
bool idOf(const QString &text, qint64 *id)
{
    // Spaces around the number are dropped, so " 12 " gives 12, while an empty text or "12a" gives
    // false and leaves 0 in id.
    bool ok = false;
    *id = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// The positions matter: proposedQuantity uses the first three indexes to pick a stock column, and
// ZERO GRID at index 3 falls past them. A moved or added choice needs a matching change there.
const QStringList TFormAddProducts::OrderToChoices = {QStringLiteral("ORDER TO MIN STOCK"), QStringLiteral("ORDER TO MAX STOCK"),
                                                      QStringLiteral("ORDER TO STOCK"), QStringLiteral("ZERO GRID")};

// Both search dialogs are created once, without a parent, and owned by the unique_ptr members.
// They last from one search to the next, so callers can set them up in advance through
// AdvancedSearch and SearchResults.
TFormAddProducts::TFormAddProducts(Build build, QWidget *parent)
    : QDialog(parent)
    , m_build(build)
    , m_search(std::make_unique<Office::TFormAdvancedSearch>(build == Build::OrderLine ? Office::TFormAdvancedSearch::Build::PurchaseOrder
                                                                               : Office::TFormAdvancedSearch::Build::Returns))
    , m_results(std::make_unique<Office::TFormSearchResults>())
{
    const bool orderLine = build == Build::OrderLine;
    DialogLook::dialogFrame(this, QStringLiteral("FormAddProducts"), QStringLiteral("Add Products"), PaleBlue);
    resize(760, 520);
    if (Office::DMDB)
        ImagesPath = Office::DMDB->Settings->GetImagesPath();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    PanelTop = DialogLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Add Products"));
    PanelTop->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanelTop->setIndent(12);
    PanelSupplier = DialogLook::panel(PanelTop, QStringLiteral("PanelSupplier"), QString(),
                                      orderLine ? DialogLook::LightGreen : DialogLook::PaleCyan);
    PanelSupplier->setMinimumWidth(280);
    auto *topLayout = new QHBoxLayout(PanelTop);
    topLayout->setContentsMargins(8, 6, 8, 6);
    topLayout->addStretch();
    topLayout->addWidget(PanelSupplier);
    layout->addWidget(PanelTop);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 0);
    EditPLU = new QLineEdit(this);
    EditPLU->setObjectName(orderLine ? QStringLiteral("EditPLU") : QStringLiteral("Edit1"));
    TypeInCapitals(EditPLU);
    new FocusColour(EditPLU);
    EditPLU->installEventFilter(this);
    if (!orderLine)
        Edit1 = EditPLU;
    auto *pluLabel = new QLabel(QStringLiteral("PLU:"), this);
    pluLabel->setBuddy(EditPLU);
    searchRow->addWidget(pluLabel);
    searchRow->addWidget(EditPLU);
    ButtonSearch = DialogLook::button(this, QStringLiteral("ButtonSearch"), QStringLiteral("Search"));
    searchRow->addWidget(ButtonSearch);
    if (orderLine) {
        SpeedButtonCreateStyle =
            DialogLook::button(this, QStringLiteral("SpeedButtonCreateStyle"), QStringLiteral("Create Products"));
        searchRow->addWidget(SpeedButtonCreateStyle);
    }
    ButtonAdvancedSearch = DialogLook::button(this, QStringLiteral("ButtonAdvancedSearch"), QStringLiteral("Advanced Search"));
    searchRow->addWidget(ButtonAdvancedSearch);
    searchRow->addStretch();
    if (orderLine) {
        ButtonClearGrid = DialogLook::button(this, QStringLiteral("ButtonClearGrid"), QStringLiteral("Clear Grid"));
        ButtonClearGrid->hide();
        searchRow->addWidget(ButtonClearGrid);
    }
    layout->addLayout(searchRow);

    // The product part: on PanelBack (shown only while a product is loaded) in the order-line
    // build, directly on the form in the returns build.
    QWidget *productPart = this;
    auto *productLayout = new QVBoxLayout;
    productLayout->setContentsMargins(12, 8, 12, 0);
    if (orderLine) {
        PanelBack = new QFrame(this);
        PanelBack->setObjectName(QStringLiteral("PanelBack"));
        // As PanelBack's own layout, the product part is shown and hidden with the panel. In the
        // returns build the same layout is nested in the form's layout further down instead.
        PanelBack->setLayout(productLayout);
        productPart = PanelBack;
        auto *orderTo = new QHBoxLayout;
        orderTo->addWidget(new QLabel(QStringLiteral("Order To:"), PanelBack));
        ComboBoxOrderTo = new QComboBox(PanelBack);
        ComboBoxOrderTo->setObjectName(QStringLiteral("ComboBoxOrderTo"));
        ComboBoxOrderTo->addItems(OrderToChoices);
        // Filling an empty combo box selects its first entry, so the selection is removed
        // afterwards; otherwise the minimum stock would be proposed without the user choosing it.
        ComboBoxOrderTo->setCurrentIndex(-1);
        orderTo->addWidget(ComboBoxOrderTo);
        orderTo->addStretch();
        productLayout->addLayout(orderTo);
    }
    auto *strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("PLU:"), productPart));
    PanelPLU = DialogLook::panel(productPart, QStringLiteral("PanelPLU"), QString(), 0xFFFFFF);
    PanelPLU->setMinimumWidth(110);
    strip->addWidget(PanelPLU);
    strip->addWidget(new QLabel(QStringLiteral("DESCRIPTION:"), productPart));
    PanelDescription = DialogLook::panel(productPart, QStringLiteral("PanelDescription"), QString(), 0xFFFFFF);
    strip->addWidget(PanelDescription, 1);
    productLayout->addLayout(strip);

    auto *gridRow = new QHBoxLayout;
    StringGrid2 = new QTableWidget(productPart);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    BranchGrid::Attach(StringGrid2);
    // The grid stays disabled until LoadProductGrid has put rows in; in the order-line build
    // showEvent enables it too.
    StringGrid2->setEnabled(false);
    gridRow->addWidget(StringGrid2, 1);
    Panel1 = DialogLook::panel(productPart, QStringLiteral("Panel1"), QStringLiteral("No Image"), 0xFFFFFF);
    Panel1->setFixedSize(200, 200);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // The picture lies inside a 2 pixel edge, 200 - 2 * 2 = 196, so showing it covers the "No
    // Image" text and hiding it brings the text back.
    Image1->setGeometry(2, 2, 196, 196);
    Image1->hide();
    gridRow->addWidget(Panel1, 0, Qt::AlignTop);
    productLayout->addLayout(gridRow, 1);
    if (orderLine) {
        layout->addWidget(PanelBack, 1);
        PanelBack->hide();
    } else {
        layout->addLayout(productLayout, 1);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = DialogLook::okButton(this, QStringLiteral("BitBtn1"), false);
    BitBtn2 = DialogLook::cancelButton(this, QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addSpacing(12);
    layout->addLayout(buttons);

    connect(ButtonSearch, &QPushButton::clicked, this, &TFormAddProducts::ButtonSearchClick);
    connect(ButtonAdvancedSearch, &QPushButton::clicked, this, &TFormAddProducts::ButtonAdvancedSearchClick);
    if (orderLine) {
        connect(SpeedButtonCreateStyle, &QPushButton::clicked, this, &TFormAddProducts::SpeedButtonCreateStyleClick);
        connect(ButtonClearGrid, &QPushButton::clicked, this, &TFormAddProducts::ButtonClearGridClick);
    }
}

TFormAddProducts::~TFormAddProducts() = default;

void TFormAddProducts::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_build == Build::OrderLine) {
        // A grid the caller has loaded keeps its quantities; the choice applies to the next search.
        ComboBoxOrderTo->setCurrentIndex(-1);
        StringGrid2->setEnabled(true);
        // In this class only LoadProductGrid writes PanelPLU, so its text tells whether a product
        // was loaded before the dialog was shown.
        PanelBack->setVisible(!PanelPLU->text().isEmpty());
    }
    EditPLU->setFocus();
}

bool TFormAddProducts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditPLU) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Enter is the key on the number pad. Returning true ends the event here, so the
            // dialog does not act on the same key press.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ButtonSearchClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// On success the row stays in DBQueryRemote1, from where ButtonSearchClick passes it to
// LoadProductGrid. A failed query or an unusable SupplierID counts as not found, so the user is
// taken to the advanced search in those cases too.
bool TFormAddProducts::findProduct()
{
    qint64 supplier = 0;
    if (!idOf(SupplierID, &supplier))
        return false;
    return Office::DMDB->RunQuery(QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = :PLU AND SUPPLIER_ID = :SUPPLIER_ID"),
                          {{QStringLiteral("PLU"), EditPLU->text()}, {QStringLiteral("SUPPLIER_ID"), supplier}},
                          Office::DMDB->DBQueryRemote1)
        && !Office::DMDB->DBQueryRemote1.isEmpty();
}

void TFormAddProducts::ButtonSearchClick()
{
    // Each pass looks the PLU up; a product picked from the results is looked up the same way.
    for (;;) {
        // The loop ends when a product is loaded or the user leaves one of the dialogs without a
        // pick. For example, AB1 is not found, the user picks AB12, and the second pass finds AB12
        // under the same supplier condition.
        if (findProduct()) {
            LoadProductGrid(Office::DMDB->DBQueryRemote1);
            return;
        }
        QString plu;
        if (!askAdvancedSearch(true) || !pickProduct(&plu))
            return;
        EditPLU->setText(plu);
    }
}

void TFormAddProducts::ButtonAdvancedSearchClick()
{
    QString plu;
    // The pick is not loaded from the results but sent through ButtonSearchClick, so the full
    // PRODUCTS row is read and the supplier condition applies to it as well.
    if (askAdvancedSearch(m_build == Build::OrderLine) && pickProduct(&plu)) {
        EditPLU->setText(plu);
        ButtonSearchClick();
    }
}

bool TFormAddProducts::askAdvancedSearch(bool prefillPlu)
{
    // Without the prefill, the search dialog's PLU field and its ClearOnShow are left as they
    // stand.
    if (prefillPlu) {
        m_search->EditPLU->setText(EditPLU->text());
        m_search->ClearOnShow = false;
    }
    // Panel1 is hidden for this showing only. The dialog object is reused and callers can reach
    // it, so the panel is put back whatever the result.
    m_search->Panel1->hide();
    m_search->SupplierID = SupplierID;
    const int result = Dialogs::exec(*m_search);
    m_search->Panel1->show();
    return result == QDialog::Accepted;
}

bool TFormAddProducts::pickProduct(QString *plu)
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    const SearchFilter query = m_search->GetSQL();
    Office::DMDB->RunQuery(query.text, query.values, Office::DMDB->DBQueryRemote1);
    const int found = Office::DMDB->DBQueryRemote1.recordCount();
    // The rows are handed over at once because the next lookup reruns DBQueryRemote1.
    m_results->FillProducts(Office::DMDB->DBQueryRemote1);
    // The wait window is closed before the message or the results dialog opens.
    wait.Close();
    // The returns build gets no message and shows the results dialog even with nothing in it. plu
    // is written only when the method returns true.
    if (m_build == Build::OrderLine && found == 0) {
        Office::DMDB->MsgBox(QStringLiteral("Unable to find any products for this supplier!"), Office::TDMDB::MsgBoxIcon::None);
        return false;
    }
    m_results->ImagesPath = ImagesPath;
    if (Dialogs::exec(*m_results) != QDialog::Accepted)
        return false;
    *plu = m_results->SelectedPLU();
    return true;
}

// The PLU shown and the proposed quantity come from EditPLU, but the description and the picture
// come from product. A caller that loads a product directly therefore has to put its PLU into
// EditPLU first, or the two could disagree.
void TFormAddProducts::LoadProductGrid(const DbFields &product)
{
    const bool orderLine = m_build == Build::OrderLine;
    const QString plu = product.text(QStringLiteral("PLU"));
    PanelPLU->setText(EditPLU->text());
    PanelDescription->setText(product.text(QStringLiteral("DESCRIPTION")));

    StringGrid2->clearContents();
    StringGrid2->setColumnCount(3);
    BranchGrid::SetRowCount(StringGrid2, 2);
    StringGrid2->setColumnHidden(0, true);
    StringGrid2->setColumnWidth(1, 200);
    StringGrid2->setColumnWidth(2, 160);
    BranchGrid::SetCell(StringGrid2, 1, 0, QString());
    BranchGrid::SetCell(StringGrid2, 2, 0, orderLine ? QStringLiteral("ORDERED") : QStringLiteral("STOCK"));

    // Branch 1 orders for the shop; a return comes from its source branch.
    DbQuery &branches = Office::DMDB->DBQueryRemote2;
    bool read = false;
    if (orderLine) {
        read = Office::DMDB->RunQuery(QStringLiteral("SELECT ID, NAME FROM BRANCHES WHERE ID = 1 ORDER BY NAME"), {}, branches);
    } else {
        qint64 branchId = 0;
        read = idOf(SourceBranchID, &branchId)
            && Office::DMDB->RunQuery(QStringLiteral("SELECT ID, NAME FROM BRANCHES WHERE ID = :ID ORDER BY NAME"),
                              {{QStringLiteral("ID"), branchId}}, branches);
    }
    const int branchCount = read ? branches.recordCount() : 0;
    // A heading row and a totals row surround the branches: one branch makes 3 rows, with the
    // branch in row 1 and the totals in row 2. With no branch, or after a failed read, the totals
    // are in row 1.
    BranchGrid::SetRowCount(StringGrid2, branchCount + 2);
    BranchGrid::SetCell(StringGrid2, 1, branchCount + 1, QStringLiteral("TOTALS:"));
    const QString quantity = orderLine ? proposedQuantity(EditPLU->text()) : QStringLiteral("0");
    int row = 1;
    for (branches.first(); read && !branches.eof(); branches.next(), ++row) {
        BranchGrid::SetCell(StringGrid2, 0, row, branches.text(QStringLiteral("ID")));
        BranchGrid::SetCell(StringGrid2, 1, row, branches.text(QStringLiteral("NAME")));
        BranchGrid::SetCell(StringGrid2, 2, row, quantity);
    }
    // This follows the loop so that the quantities are already in their cells.
    UpdateTotals();
    showPicture(plu);

    StringGrid2->setEnabled(true);
    if (PanelBack)
        PanelBack->show();
    StringGrid2->setFocus();
    // Without a branch, row 1 is the totals row, so no cell is picked for typing.
    if (branchCount > 0)
        StringGrid2->setCurrentCell(1, 2);
}

QString TFormAddProducts::proposedQuantity(const QString &plu) const
{
    static const QStringList columns = {QStringLiteral("MIN_STOCK_QUANTITY"), QStringLiteral("MAX_STOCK_QUANTITY"),
                                        QStringLiteral("STOCK_QUANTITY")};
    const int choice = ComboBoxOrderTo->currentIndex();
    if (choice < 0 || choice >= columns.size())
        return QStringLiteral("0");  // no choice, or ZERO GRID
    DbQuery &stock = Office::DMDB->DBQueryRemote3;
    // The stored figure itself, not a difference to the stock. No row, or an empty figure,
    // proposes 0 as a figure below zero does.
    if (!Office::DMDB->RunQuery(QStringLiteral("SELECT MIN_STOCK_QUANTITY, MAX_STOCK_QUANTITY, STOCK_QUANTITY FROM BRANCHSTOCK "
                                       "WHERE BRANCH_ID = 1 AND PLU = :PLU"),
                        {{QStringLiteral("PLU"), plu}}, stock)
        || stock.isEmpty() || stock.isNull(columns[choice]))
        return QStringLiteral("0");
    // With ORDER TO MAX STOCK (index 1) and a stored MAX_STOCK_QUANTITY of 12 the result is "12";
    // a stored -3 gives "0".
    const qint64 value = stock.integer(columns[choice]);
    return value < 0 ? QStringLiteral("0") : QString::number(value);
}

void TFormAddProducts::showPicture(const QString &plu)
{
    // The helper is built anew for each product, so an ImagesPath changed by the caller counts
    // from the next load.
    ProductPictures(ImagesPath).showIn(Image1, plu);
}

void TFormAddProducts::UpdateTotals()
{
    BranchGrid::UpdateTotals(StringGrid2);
}

void TFormAddProducts::ButtonClearGridClick()
{
    BranchGrid::ClearGrid(StringGrid2);
}

void TFormAddProducts::SpeedButtonCreateStyleClick()
{
    qint64 supplier = 0;
    if (!idOf(SupplierID, &supplier))
        return;
    // The block covers the lookup and the loading as well as the program start, because an
    // exception must not leave a slot and run through Qt's event loop.
    try {
        // A failed start is only logged; the method goes on and loads the newest product the
        // supplier already has.
        if (!Office::DMDB->RunProgram(QStringLiteral("Itembook ") + QString::number(supplier), QString(), true))
            Office::DMDB->WriteLog(QStringLiteral("Create Products: Itembook could not be started"), true);
        // The supplier's newest product: Itembook saved it last, or it was there before.
        DbQuery &newest = Office::DMDB->DBQueryRemote1;
        if (Office::DMDB->RunQuery(QStringLiteral("SELECT PLU FROM PRODUCTS WHERE SUPPLIER_ID = :SUPPLIER_ID ORDER BY ID DESC LIMIT 1"),
                           {{QStringLiteral("SUPPLIER_ID"), supplier}}, newest)
            && !newest.isEmpty()) {
            // The PLU is copied into the edit first, since ButtonSearchClick reruns
            // DBQueryRemote1, the query that newest refers to.
            EditPLU->setText(newest.text(QStringLiteral("PLU")));
            ButtonSearchClick();
        }
    } catch (const std::exception &error) {
        Office::DMDB->LogException(error, QStringLiteral("Create Products"));
    }
}

QList<qint64> TFormAddProducts::BranchQuantities() const
{
    QList<qint64> quantities;
    // The heading and the totals row are left out: 3 rows give one quantity, and 2 or fewer give
    // an empty list.
    for (int row = 1; row < StringGrid2->rowCount() - 1; ++row) {
        // A cell that was never filled has no item and is read as empty text. Text that does not
        // parse adds 0 instead of being skipped, so the entry for row n stays at position n - 1.
        const QTableWidgetItem *cell = StringGrid2->item(row, 2);
        quantities.append(LineQuantity::parse(cell ? cell->text() : QString()).value_or(0));
    }
    return quantities;
}

QString TFormAddProducts::QuantityRefusal()
{
    return BranchGrid::Refusal(StringGrid2);
}

void TFormAddProducts::accept()
{
    // On a refusal the base accept is not called, so the dialog stays open with its entries.
    // Cancel goes to reject and does not pass this check.
    if (BranchGrid::QuantitiesTaken(StringGrid2))
        QDialog::accept();
}
