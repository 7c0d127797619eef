#pragma once

#include "core/money.h"
#include "office/products/costdial/pricerule.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

// One listed product: the texts of the price grid's twelve columns and its marker ("1" once
// a rule or a save has touched the row).
struct PriceRow
{
    std::array<QString, 12> cells;
    bool marked = false;
    // The Cost and Retail texts as the search loaded them and from where: the products
    // (LoadedFromProducts) or one branch's stock rows (the branch ID); NotLoaded for a row no
    // search loaded. A save writes only the prices that differ from these.
    static constexpr int NotLoaded = -1;
    static constexpr int LoadedFromProducts = 0;
    std::array<QString, 2> loaded;
    int loadedFrom = NotLoaded;

    const QString &plu() const { return cells[0]; }
    // Whether the user (or a rule) changed the price of the column (Cost or Retail) since the
    // row was loaded from source (a row loaded from elsewhere counts as changed).
    bool priceChanged(int column, int source) const;
    bool operator==(const PriceRow &) const = default;
};

// The price grid of the prices manager: the products of the last search with their cost and
// retail prices as typed or as a rule set them. Tests read it without a screen. Prices stay as
// typed; a price is drawn with the "0.00" pattern, a text that is no price (PriceEntry) as it
// was typed, so the cell shows what the save will refuse until it is put right.
// An empty grid holds one row with empty texts and "0.00" in Cost and Retail; nothing of it
// can be selected.
class PriceGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Plu = 0, SerialNo, Sku, Description, External, Supplier, Vat, Brand, Category, Department, Cost, Retail, ColumnCount };

    explicit PriceGridModel(QObject *parent = nullptr);

    static const QStringList &headers();

    // Back to the empty grid; the markers go too.
    void reset();
    // The rows of a search, in one step (no events processed per row).
    void setRows(QList<PriceRow> rows);
    const QList<PriceRow> &rows() const { return m_rows; }
    // The first row has no PLU.
    bool isEmptyGrid() const;

    QString cell(int row, int column) const { return m_rows.at(row).cells.at(column); }
    void setCell(int row, int column, const QString &text);
    void setMarked(int row);
    // The row's prices are now those stored: Cost and Retail shown and loaded as given
    // (withCost false leaves Cost alone), from source.
    void setStored(const QString &plu, int source, const std::optional<Money> &cost, const Money &retail);
    // The user keeps their price over the one another user stored: the stored one counts as
    // loaded, so the next save writes theirs over exactly it.
    void acceptStored(const QString &plu, int column, const Money &stored);

    // Branch-level pricing: a branch has no cost of its own, so Cost cannot be selected.
    void setBranchLevel(bool branchLevel);
    bool branchLevel() const { return m_branchLevel; }
    bool canSelect(int row, int column) const;

    // Writes "0.00" into every empty Cost or Retail cell.
    void fillEmptyPrices();
    // The first row whose Cost or Retail is no price (PriceEntry), with the column at fault.
    struct BadPrice
    {
        int row;
        int column;
        PriceEntry::Fault fault;
    };
    std::optional<BadPrice> firstBadPrice() const;
    // The same for one of the two columns.
    std::optional<BadPrice> firstBadPrice(int column) const;
    // A rule on one column of every row: each cell gets the new price as "0.00" and its row is
    // marked. The amount applies as given. When a cell of the column is no price, nothing
    // changes (a rule would read it as 0 and hide it from the check before the save): false.
    bool applyToAll(PriceAction action, int column, Money amount);

    // What the print lists: the marked rows, or every row when none is marked (twelve cells each).
    QList<QStringList> printRows() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    static PriceRow emptyRow();
    void pricesChanged(int column);

    QList<PriceRow> m_rows;
    bool m_branchLevel = false;
};
