#include "office/products/costdial/form1.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/keypreview.h"
#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/meanwhile.h"
#include "office/framework/storednames.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/officeapplication.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/products/costdial/formchangevat.h"
#include "office/products/costdial/pricereport.h"
#include "office/products/costdial/pricesaver.h"
#include "office/products/costdial/pricesearch.h"
#include "platform/db/dberror.h"
#include "platform/db/dbvalue.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NoProduct = QStringLiteral("Please select at least one product.");
const QString Saved = QStringLiteral("Prices changes were saved successfuly.");

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Prices Manager"));
    Look::fillScreen(this);
    buildWindow();
    KeyPreview::closeOnEscape(this);
    AdvancedSearch = std::make_unique<Office::TFormAdvancedSearch>(Office::TFormAdvancedSearch::Build::Product, this);

    StartUpAndLoadLogo(ImageLogo);
    ResetPriceGrid();
    EditCost->setText(QStringLiteral("0.00"));
    EditRetail->setText(QStringLiteral("0.00"));
    CheckBoxBranchLevel->setChecked(false);
    const bool branchPrices = Office::DMDB->Settings->LOUseBSPrice;
    CheckBoxBranchLevel->setVisible(branchPrices);
    ComboBoxBranch->setVisible(branchPrices);
    LabelBranch->setVisible(branchPrices);
    CheckBoxBranchLevelClick();
    ComboBoxAction->setCurrentIndex(int(PriceAction::Overwrite));

    if (!ConnectAndCheckProgramRight(QStringLiteral("Costdial"))) {
        EndOfficeProgram();
        return;
    }
    LoadBranches();
}

TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------

QToolButton *TForm1::commandButton(const QString &name, const QString &hint, int icon)
{
    return ToolbarButton(this, name, hint, icon, 40, 90);
}

void TForm1::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("PanelTitle"));
    title->setAutoFillBackground(true);
    title->setStyleSheet(QStringLiteral("#PanelTitle { background: rgb(194, 209, 243); }"));
    auto *titleRow = new QHBoxLayout(title);
    ImageLogo = new QLabel(title);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setFixedSize(250, 60);
    ImageLogo->setScaledContents(false);
    titleRow->addWidget(ImageLogo);
    PanelTop = new QLabel(QStringLiteral("Prices Manager"), title);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setAlignment(Qt::AlignCenter);
    PanelTop->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: bold;"));
    titleRow->addWidget(PanelTop, 1);
    ImageExit = commandButton(QStringLiteral("ImageExit"), QStringLiteral("Exit"), QStyle::SP_DialogCloseButton);
    connect(ImageExit, &QToolButton::clicked, this, &QWidget::close);
    titleRow->addWidget(ImageExit);
    layout->addWidget(title);

    auto *hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(8, 0, 8, 0);
    hintRow->addWidget(new QLabel(QStringLiteral("Move the mouse over an image and then left-click the mouse"), this));
    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    hintRow->addWidget(PanelMessage, 1);
    layout->addLayout(hintRow);

    auto *controls = new QGridLayout;
    controls->setContentsMargins(8, 0, 8, 0);
    ButtonAdd = commandButton(QStringLiteral("ButtonAdd"), QStringLiteral("Search Products"), QStyle::SP_FileDialogContentsView);
    connect(ButtonAdd, &QToolButton::clicked, this, &TForm1::ButtonAddOnClick);
    ButtonPrint = commandButton(QStringLiteral("ButtonPrint"), QStringLiteral("Print"), QStyle::SP_FileDialogDetailedView);
    connect(ButtonPrint, &QToolButton::clicked, this, &TForm1::ButtonPrintClick);
    controls->addWidget(ButtonAdd, 0, 0, 2, 1);
    controls->addWidget(ButtonPrint, 0, 1, 2, 1);

    auto amountEdit = [this](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        NumberField(edit, PriceEntry::FieldLength);
        edit->installEventFilter(this);
        return edit;
    };
    controls->addWidget(new QLabel(QStringLiteral("New Cost Price:"), this), 0, 2);
    EditCost = amountEdit(QStringLiteral("EditCost"));
    controls->addWidget(EditCost, 0, 3);
    ButtonSetAllCost = new QPushButton(QStringLiteral("Set All "), this);
    ButtonSetAllCost->setObjectName(QStringLiteral("ButtonSetAllCost"));
    connect(ButtonSetAllCost, &QPushButton::clicked, this, &TForm1::ButtonSetAllCostClick);
    controls->addWidget(ButtonSetAllCost, 0, 4);
    controls->addWidget(new QLabel(QStringLiteral("New Retail Price:"), this), 1, 2);
    EditRetail = amountEdit(QStringLiteral("EditRetail"));
    controls->addWidget(EditRetail, 1, 3);
    ButtonSetAllRetail = new QPushButton(QStringLiteral("Set All"), this);
    ButtonSetAllRetail->setObjectName(QStringLiteral("ButtonSetAllRetail"));
    connect(ButtonSetAllRetail, &QPushButton::clicked, this, &TForm1::ButtonSetAllRetailClick);
    controls->addWidget(ButtonSetAllRetail, 1, 4);

    controls->addWidget(new QLabel(QStringLiteral("Action:"), this), 0, 5);
    ComboBoxAction = new QComboBox(this);
    ComboBoxAction->setObjectName(QStringLiteral("ComboBoxAction"));
    ComboBoxAction->addItems(PriceRule::actionNames());
    controls->addWidget(ComboBoxAction, 0, 6);
    LabelBranch = new QLabel(QStringLiteral("Branch:"), this);
    LabelBranch->setObjectName(QStringLiteral("LabelBranch"));
    controls->addWidget(LabelBranch, 1, 5);
    ComboBoxBranch = new NameIdComboBox(this);
    ComboBoxBranch->setObjectName(QStringLiteral("ComboBoxBranch"));
    ComboBoxBranch->setMinimumWidth(180);
    controls->addWidget(ComboBoxBranch, 1, 6);
    CheckBoxBranchLevel = new QCheckBox(QStringLiteral("Branch level pricing"), this);
    CheckBoxBranchLevel->setObjectName(QStringLiteral("CheckBoxBranchLevel"));
    connect(CheckBoxBranchLevel, &QCheckBox::clicked, this, &TForm1::CheckBoxBranchLevelClick);
    controls->addWidget(CheckBoxBranchLevel, 1, 7);
    controls->setColumnStretch(8, 1);
    layout->addLayout(controls);

    Grid = new PriceGridModel(this);
    StringGrid2 = new QTableView(this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setModel(Grid);
    StringGrid2->setStyleSheet(QStringLiteral(
        "QTableView { font-family: Verdana; font-size: 11px; selection-background-color: rgb(0, 0, 128); "
        "selection-color: white; } QHeaderView::section { background: rgb(194, 209, 243); font-weight: bold; }"));
    StringGrid2->verticalHeader()->hide();
    StringGrid2->verticalHeader()->setDefaultSectionSize(24);
    StringGrid2->horizontalHeader()->setDefaultSectionSize(80);
    StringGrid2->setColumnWidth(PriceGridModel::Description, 220);
    StringGrid2->setColumnWidth(PriceGridModel::Supplier, 140);
    for (int column : {int(PriceGridModel::SerialNo), int(PriceGridModel::External), int(PriceGridModel::Category),
                       int(PriceGridModel::Department)})
        StringGrid2->setColumnWidth(column, 110);
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid2->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid2->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                 | QAbstractItemView::EditKeyPressed);
    StringGrid2->installEventFilter(this);
    connect(StringGrid2->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && Grid->canSelect(current.row(), current.column()))
                    Grid->fillEmptyPrices();
            });
    layout->addWidget(StringGrid2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    auto button = [this, buttons](const QString &name, const QString &text, void (TForm1::*handler)()) {
        auto *push = new QPushButton(text, this);
        push->setObjectName(name);
        push->setMinimumHeight(34);
        connect(push, &QPushButton::clicked, this, handler);
        buttons->addWidget(push);
        return push;
    };
    ButtonSaveAll = button(QStringLiteral("ButtonSaveAll"), QStringLiteral("Save All Prices"), &TForm1::ButtonSaveAllClick);
    ButtonChangeVAT = button(QStringLiteral("ButtonChangeVAT"), QStringLiteral("Change VAT Rates"), &TForm1::ButtonChangeVATClick);
    buttons->addStretch();
    ButtonSaveThis = button(QStringLiteral("ButtonSaveThis"), QStringLiteral("Save Only These Products Prices"),
                            &TForm1::ButtonSaveThisClick);
    layout->addLayout(buttons);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QToolButton *>(watched)) {
        if (event->type() == QEvent::Enter)
            PanelMessage->setText(button->property("hint").toString());
        else if (event->type() == QEvent::Leave)
            PanelMessage->clear();
    } else if ((watched == EditCost || watched == EditRetail) && event->type() == QEvent::FocusOut) {
        EditCostExit();
    } else if (watched == StringGrid2 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *now = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !StringGrid2->isAncestorOf(now))
            StringGrid2Exit();
    } else if (watched == StringGrid2 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = StringGrid2->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
            if (current.column() == PriceGridModel::Cost)
                StringGrid2->setCurrentIndex(Grid->index(current.row(), PriceGridModel::Retail));
            else
                moveToPrice(current.row() + 1 < Grid->rowCount() ? current.row() + 1 : 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::moveToPrice(int row)
{
    const int column = Grid->canSelect(row, PriceGridModel::Cost) ? PriceGridModel::Cost : PriceGridModel::Retail;
    StringGrid2->setCurrentIndex(Grid->index(row, column));
}

// ---------------------------------------------------------------------------------------
// Start, branches, search and grid
// ---------------------------------------------------------------------------------------

void TForm1::LoadBranches()
{
    ComboBoxBranch->clear();
    try {
        ComboBoxBranch->addItems(PriceSearch::branches(Office::DMDB->DBSessionRemote, Office::DMDB->Settings->LOBranchID));
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
    if (ComboBoxBranch->count() > 0)
        ComboBoxBranch->setCurrentIndex(0);
}

void TForm1::ResetPriceGrid()
{
    Grid->reset();
}

void TForm1::CheckBoxBranchLevelClick()
{
    const bool ticked = CheckBoxBranchLevel->isChecked();
    ComboBoxBranch->setEnabled(ticked);
    EditCost->setEnabled(!ticked);
    ButtonSetAllCost->setEnabled(!ticked);
    Grid->setBranchLevel(ticked);
    // Either way the grid starts again, so a branch save only ever writes a branch search's
    // prices (ticking after a product search would otherwise send product prices to a branch).
    SearchBranchID = QStringLiteral("0");
    SearchBranchName.clear();
    ResetPriceGrid();
}

bool TForm1::BranchMode() const
{
    return CheckBoxBranchLevel->isChecked() && !SearchBranchID.isEmpty() && SearchBranchID != QLatin1String("0");
}

int TForm1::CurrentRow() const
{
    const QModelIndex current = StringGrid2->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TForm1::ButtonAddOnClick()
{
    AdvancedSearch->ClearOnShow = false;
    if (Dialogs::exec(*AdvancedSearch) != QDialog::Accepted)
        return;
    setEnabled(false);
    ResetPriceGrid();
    SearchBranchID = ComboSelectedValue(ComboBoxBranch);
    SearchBranchName = StoredNames::branch(Office::DMDB->DBSessionRemote, SearchBranchID);
    std::optional<int> branchId;
    if (CheckBoxBranchLevel->isChecked()) {
        bool isNumber = false;
        const int id = SearchBranchID.toInt(&isNumber);
        branchId = isNumber ? id : -1;  // no branch chosen finds nothing
    }
    QList<PriceRow> rows;
    QString failure;
    {
        TWaitClass wait;
        wait.Show(QStringLiteral("Please wait...  Searching For Products Information"));
        try {
            rows = PriceSearch::run(Office::DMDB->DBSessionRemote, AdvancedSearch->Criteria(), branchId);
        } catch (const DbError &error) {
            Office::DMDB->LogException(error);
            failure = error.message();
        }
    }
    setEnabled(true);
    if (!failure.isEmpty()) {
        Office::DMDB->ShowMsg(QStringLiteral("The search failed: ") + failure);
        return;
    }
    if (rows.isEmpty()) {
        Office::DMDB->ShowMsg(QStringLiteral("Unable to find any Products!"));
        return;
    }
    FillPriceGrid(std::move(rows));
}

void TForm1::FillPriceGrid(QList<PriceRow> rows)
{
    Grid->setRows(std::move(rows));
    StringGrid2->setFocus();
    StringGrid2->setCurrentIndex(Grid->index(0, PriceGridModel::Retail));
}

bool TForm1::StringGrid2Exit()
{
    if (m_checkingExit)
        return true;
    const auto bad = Grid->firstBadPrice();
    if (!bad)
        return true;
    m_checkingExit = true;
    Office::DMDB->ShowMsg(
        PriceEntry::refusal(Grid->cell(bad->row, bad->column), bad->fault, Grid->cell(bad->row, PriceGridModel::Plu)));
    moveToPrice(bad->row);
    StringGrid2->setFocus();
    m_checkingExit = false;
    return false;
}

void TForm1::ButtonPrintClick()
{
    PrintedRows = Grid->printRows();
    try {
        PriceReport report;
        report.Grid = &PrintedRows;
        report.Preview(this);
    } catch (const std::exception &error) {
        Office::DMDB->LogException(error);
    }
}

// ---------------------------------------------------------------------------------------
// Rules, saves and VAT
// ---------------------------------------------------------------------------------------

void TForm1::EditCostExit()
{
    // As every price field: anything that is no price stays as typed for Set All to refuse.
    for (QLineEdit *edit : {EditCost, EditRetail}) {
        if (const QString shown = PriceEntry::shownAfterLeaving(edit->text()); shown != edit->text())
            edit->setText(shown);
    }
}

void TForm1::setAllPrices(int column, QLineEdit *amount, const QString &emptyGridText, const QString &busyText,
                          const QString &doneText)
{
    Office::TDMDB &dm = *Office::DMDB;
    if (Grid->isEmptyGrid()) {
        dm.ShowMsg(emptyGridText);
        return;
    }
    // Everything is read before anything changes: an amount or a price that is no price
    // changes nothing, and the user is told which.
    const PriceEntry::Reading value = PriceEntry::read(amount->text());
    if (!value.ok()) {
        dm.ShowMsg(QStringLiteral("The amount \"%1\" is refused: %2. No price was changed.")
                       .arg(amount->text(), PriceEntry::reason(value.fault)));
        amount->setFocus();
        return;
    }
    if (const auto bad = Grid->firstBadPrice(column)) {
        dm.ShowMsg(PriceEntry::refusal(Grid->cell(bad->row, column), bad->fault, Grid->cell(bad->row, PriceGridModel::Plu))
                   + QStringLiteral(" No price was changed."));
        moveToPrice(bad->row);
        StringGrid2->setCurrentIndex(Grid->index(bad->row, column));
        return;
    }
    if (!dm.ConfirmMsg(QStringLiteral("Are you sure you want to update prices?")))
        return;
    setEnabled(false);
    {
        TWaitClass wait;
        wait.Show(busyText + amount->text());
        Grid->applyToAll(PriceAction(ComboBoxAction->currentIndex()), column, value.price);
    }
    setEnabled(true);
    dm.ShowMsg(doneText);
}

void TForm1::ButtonSetAllCostClick()
{
    setAllPrices(PriceGridModel::Cost, EditCost, QStringLiteral("Please select at least one PLU from the list."),
                 QStringLiteral("Please wait...  Setting All Cost Price as: "),
                 QStringLiteral("All cost prices have been changed\r\n\r\nPlease click on Save button if you want to save the price changes."));
}

void TForm1::ButtonSetAllRetailClick()
{
    setAllPrices(PriceGridModel::Retail, EditRetail, QStringLiteral("Please select at least one PLU!"),
                 QStringLiteral("Please wait...  Setting All Retail Price as: "),
                 QStringLiteral("All retail prices have been changed\r\n\r\nPlease click on Save button if you want to save the price changes."));
}

void TForm1::ButtonSaveThisClick()
{
    const int row = CurrentRow();
    const QString plu = Grid->cell(row, PriceGridModel::Plu);
    if (plu.isEmpty()) {
        Office::DMDB->ShowMsg(NoProduct);
        return;
    }
    savePrices({row}, QStringLiteral("Are you sure you want to save PLU: ") + plu + QStringLiteral(" price changes?"),
               QStringLiteral("Are you REALLY sure you want to save PLU: ") + plu + QStringLiteral(" price changes?"));
}

void TForm1::ButtonSaveAllClick()
{
    if (Grid->isEmptyGrid()) {
        Office::DMDB->ShowMsg(NoProduct);
        return;
    }
    QList<int> rows;
    for (int row = 0; row < Grid->rowCount(); ++row)
        rows.append(row);
    savePrices(rows, QStringLiteral("Are you sure you want to save all price changes?"),
               QStringLiteral("Are you REALLY sure you want to save all price changes?"));
}

void TForm1::savePrices(const QList<int> &rowNumbers, const QString &question, const QString &reallyQuestion)
{
    Office::TDMDB &dm = *Office::DMDB;
    if (!dm.ConfirmMsg(question) || !dm.ConfirmMsg(reallyQuestion))
        return;
    const bool branch = BranchMode();
    if (branch && !dm.ConfirmMsg(QStringLiteral("Update prices for ") + SearchBranchName + QStringLiteral(" branch only?")))
        return;

    const int source = branch ? SearchBranchID.toInt() : PriceRow::LoadedFromProducts;
    PriceSaver saver(dm.DBSessionRemote);
    PriceSaveOutcome outcome;
    for (;;) {
        QList<PriceRow> rows;
        rows.reserve(rowNumbers.size());
        for (int row : rowNumbers)
            rows.append(Grid->rows().at(row));
        {
            TWaitClass wait;
            wait.Show(QStringLiteral("Please wait...  Saving Prices Changes!"));
            outcome = branch ? saver.saveBranch(SearchBranchID.toInt(), rows) : saver.saveProducts(rows);
        }
        if (outcome.clashes.isEmpty())
            break;
        // Other users saved some of these prices meanwhile: keep the grid's over theirs, or
        // show theirs (nothing saved).
        dm.WriteLog(QStringLiteral("Prices changed meanwhile: ") + outcome.clashText(), true);
        const bool keepMine = Meanwhile::askKeepMine(QStringLiteral("The price of some of these products"), outcome.clashText());
        for (const PriceClash &clash : std::as_const(outcome.clashes)) {
            for (const ColumnChange &change : clash.changes) {
                const int column = change.column == QLatin1String("CURRENT_COST_PRICE") ? int(PriceGridModel::Cost)
                                                                                          : int(PriceGridModel::Retail);
                const Money stored = DbValue::toMoney(change.stored);
                if (keepMine)
                    Grid->acceptStored(clash.plu, column, stored);
                else
                    reloadPrice(clash.plu, column, stored);
            }
        }
        if (!keepMine) {
            dm.ShowMsg(QStringLiteral("Nothing was saved. The prices other users saved are shown now."));
            return;
        }
    }
    if (!outcome.badPlu.isEmpty()) {
        dm.ShowMsg(PriceEntry::refusal(outcome.badText, outcome.badFault, outcome.badPlu) + QStringLiteral(" Nothing was saved."));
        for (int row : rowNumbers) {
            if (Grid->cell(row, PriceGridModel::Plu) == outcome.badPlu)
                moveToPrice(row);
        }
        return;
    }
    if (!outcome.saved) {
        dm.LogException(outcome.error, QStringLiteral("Save prices"));
        dm.ShowMsg(QStringLiteral("The prices could not be saved; nothing was changed.\r\n\r\n") + outcome.error);
        return;
    }
    for (int row : rowNumbers)
        Grid->setMarked(row);
    // The grid shows what is stored now, and a further save starts from it.
    for (const StoredPrices &prices : std::as_const(outcome.stored))
        Grid->setStored(prices.plu, source, prices.cost, prices.retail);
    dm.ShowMsg(Saved);
    if (!outcome.missing.isEmpty()) {
        const QString where = branch ? QStringLiteral("have no stock row at branch ") + SearchBranchName
                                     : QStringLiteral("no longer exist");
        dm.ShowMsg(QStringLiteral("These products ") + where + QStringLiteral(" and were not saved: ")
                   + outcome.missing.join(QStringLiteral(", ")));
    }
}

void TForm1::reloadPrice(const QString &plu, int column, const Money &stored)
{
    for (int row = 0; row < Grid->rowCount(); ++row) {
        if (Grid->cell(row, PriceGridModel::Plu) != plu)
            continue;
        Grid->setCell(row, column, PriceEntry::storedText(stored));
        Grid->acceptStored(plu, column, stored);
    }
}

void TForm1::ButtonChangeVATClick()
{
    if (Grid->isEmptyGrid()) {
        Office::DMDB->ShowMsg(NoProduct);
        return;
    }
    setEnabled(false);
    try {
        TFormChangeVAT dialog(this);
        dialog.Execute(Grid->rows());
    } catch (const std::exception &error) {
        Office::DMDB->LogException(error);
    }
    setEnabled(true);
}
