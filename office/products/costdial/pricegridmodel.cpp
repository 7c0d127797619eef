#include "office/products/costdial/pricegridmodel.h"

PriceGridModel::PriceGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_rows.append(emptyRow());
}

const QStringList &PriceGridModel::headers()
{
    static const QStringList names{QStringLiteral("PLU"),      QStringLiteral("Serial No"), QStringLiteral("SKU"),
                                   QStringLiteral("Description"), QStringLiteral("External"), QStringLiteral("Supplier"),
                                   QStringLiteral("VAT"),      QStringLiteral("Brand"),     QStringLiteral("Category"),
                                   QStringLiteral("Department"), QStringLiteral("Cost"),    QStringLiteral("Retail")};
    return names;
}

PriceRow PriceGridModel::emptyRow()
{
    PriceRow row;
    row.cells[Cost] = QStringLiteral("0.00");
    row.cells[Retail] = QStringLiteral("0.00");
    return row;
}

void PriceGridModel::reset()
{
    setRows({});
}

void PriceGridModel::setRows(QList<PriceRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    if (m_rows.isEmpty())
        m_rows.append(emptyRow());
    endResetModel();
}

bool PriceGridModel::isEmptyGrid() const
{
    return m_rows.first().plu().isEmpty();
}

void PriceGridModel::setCell(int row, int column, const QString &text)
{
    m_rows[row].cells[column] = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

bool PriceRow::priceChanged(int column, int source) const
{
    const int slot = column == PriceGridModel::Cost ? 0 : 1;
    return loadedFrom == NotLoaded || loadedFrom != source || cells[column] != loaded[slot];
}

void PriceGridModel::setMarked(int row)
{
    m_rows[row].marked = true;
}

void PriceGridModel::setStored(const QString &plu, int source, const std::optional<Money> &cost, const Money &retail)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        PriceRow &line = m_rows[row];
        if (line.plu() != plu)
            continue;
        if (cost) {
            line.cells[Cost] = PriceEntry::storedText(*cost);
            line.loaded[0] = line.cells[Cost];
        }
        line.cells[Retail] = PriceEntry::storedText(retail);
        line.loaded[1] = line.cells[Retail];
        line.loadedFrom = source;
        emit dataChanged(index(row, Cost), index(row, Retail));
    }
}

void PriceGridModel::acceptStored(const QString &plu, int column, const Money &stored)
{
    for (PriceRow &line : m_rows) {
        if (line.plu() == plu)
            line.loaded[column == Cost ? 0 : 1] = PriceEntry::storedText(stored);
    }
}

void PriceGridModel::setBranchLevel(bool branchLevel)
{
    m_branchLevel = branchLevel;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, Cost), index(int(m_rows.size()) - 1, Cost));
}

bool PriceGridModel::canSelect(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || isEmptyGrid())
        return false;
    if (column == Retail)
        return true;
    return column == Cost && !m_branchLevel;
}

void PriceGridModel::pricesChanged(int column)
{
    emit dataChanged(index(0, column), index(int(m_rows.size()) - 1, column));
}

void PriceGridModel::fillEmptyPrices()
{
    for (PriceRow &row : m_rows) {
        for (int column : {int(Cost), int(Retail)}) {
            if (row.cells[column].isEmpty())
                row.cells[column] = QStringLiteral("0.00");
        }
    }
    pricesChanged(Cost);
    pricesChanged(Retail);
}

std::optional<PriceGridModel::BadPrice> PriceGridModel::firstBadPrice() const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        for (int column : {int(Cost), int(Retail)}) {
            const PriceEntry::Reading price = PriceEntry::read(m_rows.at(row).cells[column]);
            if (!price.ok())
                return BadPrice{row, column, price.fault};
        }
    }
    return std::nullopt;
}

std::optional<PriceGridModel::BadPrice> PriceGridModel::firstBadPrice(int column) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const PriceEntry::Reading price = PriceEntry::read(m_rows.at(row).cells[column]);
        if (!price.ok())
            return BadPrice{row, column, price.fault};
    }
    return std::nullopt;
}

bool PriceGridModel::applyToAll(PriceAction action, int column, Money amount)
{
    if (firstBadPrice(column))
        return false;
    for (PriceRow &row : m_rows) {
        const Money price = PriceEntry::price(row.cells[column]).value_or(Money());
        row.cells[column] = PriceRule::apply(action, price, amount).toText();
        row.marked = true;
    }
    pricesChanged(column);
    return true;
}

QList<QStringList> PriceGridModel::printRows() const
{
    bool anyMarked = false;
    for (const PriceRow &row : m_rows)
        anyMarked = anyMarked || row.marked;
    QList<QStringList> printed;
    for (const PriceRow &row : m_rows) {
        if (anyMarked && !row.marked)
            continue;
        printed.append(QStringList(row.cells.begin(), row.cells.end()));
    }
    return printed;
}

int PriceGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PriceGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PriceGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString &text = m_rows.at(index.row()).cells.at(index.column());
    const bool price = index.column() == Cost || index.column() == Retail;
    switch (role) {
    case Qt::DisplayRole:
        if (price) {
            const std::optional<Money> typed = PriceEntry::price(text);
            return typed ? typed->toText() : text;
        }
        return text;
    case Qt::EditRole:
        return text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool PriceGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !canSelect(index.row(), index.column()))
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

QVariant PriceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PriceGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (canSelect(index.row(), index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}
