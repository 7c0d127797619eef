#pragma once

#include "core/money.h"
#include "till/sale/salegrid.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class LocalQueries;
struct ProductRow;

// The sale being rung up, without a screen: its lines in the sale grid, its totals as the
// sale screen's panels show them, and the entry of items by barcode or code. The sale screen
// shows it and routes the keys to it.
class SaleInProgress
{
public:
    // What the sale asks of the screen while it works.
    struct Hooks
    {
        // A note to the cashier (caption "Message"), shown before the sale goes on.
        std::function<void(const QString &text)> showMessage;
        // Called before a product line is added: the tender panel starts afresh.
        std::function<void()> initTenderGrid;
    };

    enum class LookupResult {
        Added,       // a product was found and its line added
        NotFound,    // a long entry that names no product
        SearchAsked  // a short entry that is no external barcode: the product search opens
    };
    struct Lookup
    {
        LookupResult result = LookupResult::NotFound;
        QString searchCriterion;  // the PLU criterion the search starts with
    };

    explicit SaleInProgress(LocalQueries &queries);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    SaleGrid &Grid() { return m_grid; }
    const SaleGrid &Grid() const { return m_grid; }
    bool IsSaleEmpty() const { return m_grid.IsSaleEmpty(); }

    // An empty sale with zero totals.
    void NewSale();
    // Line totals and line costs from quantities and unit prices, then the sale's totals.
    void CalcTotals();
    // EuroRate from the CURRENCY row named EURO; 0 when there is none.
    void LoadEuroRate();

    // Looks the entry up in this order: external barcode; then, for entries longer than eight
    // characters, the PLU inside a 13-character EAN and the whole entry as PLU; an entry of
    // eight characters or fewer that is no external barcode asks for the product search.
    Lookup FindProduct(const QString &entry, const QDate &today);
    // Adds a line for the product, with its promotion worked out for today.
    void AddProductLine(const ProductRow &product, const QDate &today);
    // Removes the last line and recomputes the totals.
    void VoidLastLine();

    // The PLU criterion a short entry opens the search with: a number zero-padded to eight
    // digits (123 gives 00000123), anything else as typed.
    static QString SearchCriterionFor(const QString &entry);

    // The totals as the sale screen shows them.
    QString SubTotalText = QStringLiteral("0.00");   // PanelTransactionSubTotal
    QString ItemsText = QStringLiteral("0");          // PanelTransactionItems
    QString DiscountText = QStringLiteral("0.00");    // PanelTransactionDiscount
    QString EuroText = QStringLiteral("0.00");        // PanelTransactionEuro
    Money Total;
    // What is still to be taken for the sale; the sale total until tendering starts.
    Money Outstanding;
    double EuroRate = 0;

private:
    std::optional<ProductRow> findBy(const QString &column, const QString &value);
    void clearPromotion(const QString &plu);
    void showMessage(const QString &text);

    LocalQueries &m_queries;
    SaleGrid m_grid;
    Hooks m_hooks;
};
