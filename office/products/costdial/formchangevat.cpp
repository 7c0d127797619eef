#include "office/products/costdial/formchangevat.h"

#include "common/dialogs/waitclass.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/storednames.h"
#include "office/framework/nameidcombobox.h"
#include "office/products/costdial/pricesaver.h"
#include "office/products/pricemath.h"
#include "platform/db/dberror.h"
#include "platform/messages/messages.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace {

struct ListColumn
{
    const char *caption;
    int width;
    int gridColumn;
    bool right;
};

constexpr ListColumn ListColumns[] = {
    {"PLU", 80, PriceGridModel::Plu, false},           {"Serial No", 100, PriceGridModel::SerialNo, false},
    {"SKU", 100, PriceGridModel::Sku, false},          {"Description", 200, PriceGridModel::Description, false},
    {"External", 150, PriceGridModel::External, false}, {"Supplier", 150, PriceGridModel::Supplier, false},
    {"VAT", 60, PriceGridModel::Vat, true},            {"Cost", 60, PriceGridModel::Cost, true},
    {"Retail", 60, PriceGridModel::Retail, true},
};

constexpr int VatListColumn = 6;
static_assert(ListColumns[VatListColumn].gridColumn == PriceGridModel::Vat);

} // namespace

// The dialog's list: the rows of its copy of the price grid, read on demand.
class VatListModel : public QAbstractTableModel
{
public:
    explicit VatListModel(const QList<PriceRow> &rows, QObject *parent) : QAbstractTableModel(parent), m_rows(rows) {}

    void refresh()
    {
        beginResetModel();
        endResetModel();
    }
    // Redraws the cells of one column; the selection stays.
    void refreshColumn(int listColumn)
    {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, listColumn), index(int(m_rows.size()) - 1, listColumn), {Qt::DisplayRole});
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(std::size(ListColumns)); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const ListColumn &column = ListColumns[index.column()];
        if (role == Qt::DisplayRole)
            return m_rows.at(index.row()).cells.at(column.gridColumn);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue((column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(ListColumns[section].caption);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const QList<PriceRow> &m_rows;
};

TFormChangeVAT::TFormChangeVAT(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormChangeVAT"));
    setWindowTitle(QStringLiteral("Change VAT Rates"));
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Select Products"), this);
    header->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    layout->addWidget(header);
    layout->addWidget(new QLabel(QStringLiteral("Select products and the VAT Rate to apply"), this));

    auto *vatRow = new QHBoxLayout;
    vatRow->addWidget(new QLabel(QStringLiteral("VAT Rate:"), this));
    ComboBoxVAT = new NameIdComboBox(this);
    ComboBoxVAT->setObjectName(QStringLiteral("ComboBoxVAT"));
    ComboBoxVAT->setMinimumWidth(200);
    vatRow->addWidget(ComboBoxVAT);
    vatRow->addStretch();
    layout->addLayout(vatRow);

    ListViewProd = new QTableView(this);
    ListViewProd->setObjectName(QStringLiteral("ListViewProd"));
    m_list = new VatListModel(StringGridItems, this);
    ListViewProd->setModel(m_list);
    ListViewProd->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewProd->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewProd->verticalHeader()->hide();
    ListViewProd->verticalHeader()->setDefaultSectionSize(22);
    ListViewProd->setShowGrid(false);
    for (int column = 0; column < int(std::size(ListColumns)); ++column)
        ListViewProd->setColumnWidth(column, ListColumns[column].width);
    // A PLU of 13 digits shows whole.
    const int pluWidth = ListViewProd->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 16;
    ListViewProd->setColumnWidth(0, std::max(ListColumns[0].width, pluWidth));
    layout->addWidget(ListViewProd, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormChangeVAT::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormChangeVAT::~TFormChangeVAT() = default;

bool TFormChangeVAT::Execute(const QList<PriceRow> &grid)
{
    if (!Office::DMDB->ConnectRemoteDB())
        return false;
    try {
        LoadVATList();
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
    }
    CopyProducts(grid);
    Dialogs::exec(*this);
    return true;
}

void TFormChangeVAT::LoadVATList()
{
    ComboBoxVAT->clear();
    ComboBoxVAT->addItems(PriceSaver(Office::DMDB->DBSessionRemote).vatList());
    ComboBoxVAT->setCurrentIndex(-1);
}

void TFormChangeVAT::CopyProducts(const QList<PriceRow> &grid)
{
    StringGridItems = grid;
    m_list->refresh();
}

QStringList TFormChangeVAT::SelectedPLUs() const
{
    QList<int> rows;
    for (const QModelIndex &index : ListViewProd->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList plus;
    for (int row : rows) {
        if (!StringGridItems.at(row).plu().isEmpty())
            plus.append(StringGridItems.at(row).plu());
    }
    return plus;
}

void TFormChangeVAT::SelectRows(const QList<int> &rows)
{
    ListViewProd->clearSelection();
    for (int row : rows)
        ListViewProd->selectionModel()->select(m_list->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TFormChangeVAT::BitBtnOKClick()
{
    Office::TDMDB &dm = *Office::DMDB;
    if (ComboBoxVAT->currentIndex() < 0) {
        dm.ShowMsg(QStringLiteral("Please select a VAT Rate."));
        ComboBoxVAT->setFocus();
        return;
    }
    if (!dm.ConfirmMsg(QStringLiteral("Are you sure you want to update the VAT rates for the selected products?")))
        return;
    const int vatId = ComboSelectedValue(ComboBoxVAT).toInt();
    // The products keep the rate's name as stored, read by its ID: the list shows it changed.
    const QString vatName = StoredNames::parameter(dm.DBSessionRemote, QString::number(vatId));
    const QStringList plus = SelectedPLUs();

    PriceSaver saver(dm.DBSessionRemote);
    PriceSaveOutcome outcome;
    {
        TWaitClass wait;
        wait.Show(QStringLiteral("Updating products..."));
        outcome = saver.changeVat(vatId, vatName, plus);
    }
    if (!outcome.saved) {
        dm.LogException(outcome.error, QStringLiteral("Change VAT Rates"));
        dm.ShowMsg(QStringLiteral("The VAT rates could not be updated; nothing was changed.\r\n\r\n") + outcome.error);
        return;
    }
    // The copy's VAT cells change only now that the change is committed.
    const QString rateText = PriceMath::shortestText(outcome.vatRate);
    QSet<QString> changed(plus.begin(), plus.end());
    for (const QString &plu : outcome.missing)
        changed.remove(plu);
    for (PriceRow &row : StringGridItems) {
        if (changed.contains(row.plu()))
            row.cells[PriceGridModel::Vat] = rateText;
    }
    // The rows stay selected, so a further change can follow at once.
    m_list->refreshColumn(VatListColumn);
    dm.ShowMsg(QStringLiteral("Product VAT Rates have been updated."));
    if (!outcome.missing.isEmpty())
        dm.ShowMsg(QStringLiteral("These products no longer exist and were not changed: ") + outcome.missing.join(QStringLiteral(", ")));
}
