#pragma once

#include "office/products/priceentry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

class DbSession;

// One branch on the product file's stock page: the branch and the texts of its five figure
// cells, as loaded or as typed.
struct BranchStockLine
{
    qint64 branchId = 0;
    QString branchName;
    QString stock;
    QString minStock;
    QString maxStock;
    QString barcodes;
    QString price;

    // The text of a figure column (BranchStockPage::Column), and setting it.
    QString cell(int column) const;
    void setCell(int column, const QString &text);
    bool operator==(const BranchStockLine &) const = default;
};

// The stock page of one product: every branch with the product's stock, minimum, maximum,
// ticket count and branch price, the column totals, Add (figures added to what the rows hold
// when saved) and Edit (figures replaced), and the commands copying the stock into other
// columns. Branches are matched by BRANCH_ID, so a branch renamed in BRANCHES keeps its
// figures. Every write is one transaction: all lines are written or none.
class BranchStockPage
{
public:
    enum Column { ColBranch = 0, ColStock, ColMinStock, ColMaxStock, ColBarcodes, ColPrice, ColumnCount };
    // The longest quantity a cell takes: every nine-digit number fits an INTEGER column.
    static constexpr int QuantityDigits = 9;
    // The longest price a cell takes: as long as any price field of the back office.
    static constexpr int PriceLength = PriceEntry::FieldLength;

    enum class How { Add, Edit };
    enum class Copy { MinStock, MaxStock, MinAndMaxStock, Barcodes, MinAndMaxAndBarcodes };

    // What a write did: saved, or why nothing was written (the text the user is shown).
    // A figure another user saved meanwhile that an Edit changes too.
    struct Clash
    {
        qint64 branchId = 0;
        QString branchName;
        int column = 0;     // the Column
        QString loaded;     // the cell as loaded
        QString stored;     // as stored now, shown as load() shows it
        QString mine;
    };
    struct Outcome
    {
        bool saved = false;
        QString message;
        QList<Clash> clashes{};  // nothing written while there are any
        // What the user is told of the clashes.
        QString clashText() const;
    };

    explicit BranchStockPage(DbSession &session);

    static const QStringList &headers();
    static QString totalsLabel() { return QStringLiteral("Totals"); }

    // Every BRANCHES row by name with the product's figures, in one query; a branch without
    // a row shows "0" and the price "0.00".
    QList<BranchStockLine> load(const QString &plu);

    // The sums of the stock, minimum, maximum and ticket columns (whole-number values of the
    // cells; empty or no number counts 0).
    static std::array<qint64, 4> totals(const QList<BranchStockLine> &lines);
    // The whole-number value of a quantity cell; 0 when empty or no whole number.
    static qint64 wholeNumber(const QString &text);
    // Whether a figure cell holds a number to colour (not empty, not the totals label).
    static bool cellHoldsNumber(const QString &text);

    // Writes every line's five figures through the product store in one transaction. Every
    // cell is checked first: a price that is no number (letters, a lone ".") or a quantity
    // that is no whole number refuses the whole apply, naming the branch. An Edit given the
    // lines as loaded writes only the cells the user changed since, and a figure another user
    // changed meanwhile (a sale, goods in) that this Edit changes too is a clash: nothing is
    // written until the loaded cell takes the stored value (the user keeps theirs) or the page
    // is loaded again.
    Outcome apply(const QString &plu, const QList<BranchStockLine> &lines, How how,
                  const QList<BranchStockLine> &loaded = {});

    // Sets the command's columns of the product's existing rows to each line's stock, in one
    // transaction; a negative stock leaves that branch alone and no row is created.
    Outcome copyStock(const QString &plu, const QList<BranchStockLine> &lines, Copy copy);
    static QStringList copyColumns(Copy copy);
    static QString copyCaption(Copy copy);
    static QString copySuccess(Copy copy);

private:
    // The line's figures as stored now (read inside the save's transaction), as load() shows them.
    BranchStockLine storedLine(const QString &plu, const BranchStockLine &line);

    DbSession &m_session;
};
