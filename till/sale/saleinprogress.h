#pragma once

#include "core/amountentry.h"
#include "core/money.h"
#include "till/foundation/reasonlist.h"
#include "till/sale/saleline.h"

#include <QList>

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class LocalQueries;
struct ProductRow;

// The sale being rung up, without a screen: its typed lines, its totals, and the entry of items
// by barcode or code. The sale screen shows it (the sale grid is a view of its lines, through
// SaleGrid) and routes the keys to it.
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
        // The largest amount a line may be keyed with (the tender's limit); unset: the default.
        std::function<Money()> lineAmountLimit;
    };

    enum class LookupResult {
        Added,       // a product was found and its line added
        NotFound,    // a long entry that names no product
        SearchAsked, // a short entry that is no external barcode: the product search opens
        Refused      // the product was found, but the sale cannot take its line (refusal says why)
    };
    struct Lookup
    {
        LookupResult result = LookupResult::NotFound;
        QString searchCriterion;  // the PLU criterion the search starts with
        QString refusal;
    };

    // The bounds that keep every amount of a sale far inside Money's range and the item count
    // inside an int: a line's quantity, and a sale's amount (each line's quantity times its
    // largest unit amount, summed) and items. A change beyond them is refused.
    static constexpr int MaxQuantity = 99999;
    static constexpr int MaxItems = 999999;
    static const Money MaxSaleAmount;  // 9999999999.99

    explicit SaleInProgress(LocalQueries &queries);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    const QList<SaleLine> &Lines() const { return m_lines; }
    // A line to change in place (the line operations); CalcTotals afterwards.
    SaleLine &Line(int index) { return m_lines[index]; }
    int LineCount() const { return int(m_lines.size()); }
    bool IsSaleEmpty() const { return m_lines.isEmpty(); }

    // An empty sale with zero totals.
    void NewSale();
    // The sale's totals from its lines; the outstanding amount becomes the sale total.
    void CalcTotals();
    // EuroRate from the CURRENCY row named EURO; 0 when there is none.
    void LoadEuroRate();

    // Looks the entry up in this order: external barcode; then, for entries longer than eight
    // characters, the PLU inside a 13-character EAN and the whole entry as PLU; an entry of
    // eight characters or fewer that is no external barcode asks for the product search.
    Lookup FindProduct(const QString &entry, const QDate &today);
    // Adds a line for the product, with its promotion worked out for today; answers the refusal
    // when the sale cannot take it.
    QString AddProductLine(const ProductRow &product, const QDate &today);
    // Removes the last line and recomputes the totals.
    void VoidLastLine();
    // The till log's record of the whole sale voided (how: "Void All", "Sign off") by the user:
    // a heading with the item count and total, then one line per sale line.
    QStringList VoidRecord(const QString &how, const QString &userName) const;

    // The line operations on the last line. Each answers the refusal to show the cashier,
    // empty when it may go on; a refused operation changes nothing.
    //
    // The quantity keyed: a whole number of 0 or more, 0 counting as 1 (a negative quantity
    // would be a return without its right), at most MaxQuantity.
    QString SetLastQuantity(const QString &entry);
    // Whether the last line may be returned: there is one, and it is no gift voucher.
    QString ReturnRefusal() const;
    // The last line becomes a returned line with the reason: its prices and cost negated once
    // (a line already returned stays), the quantity kept positive. A reason without a name is
    // refused (false): the line would be stored as no return.
    bool ReturnLastLine(const QString &reason);
    // The reasons of a PARAMETERS type (PRICESHIFT, RETURN) as NAME=ID lines in name order;
    // none when the query failed (logged by the queries). The names are for display only.
    QStringList ReasonItems(const QString &type);
    // The reason's name as stored, read by the ID a list item carries; none when there is no
    // such named reason.
    std::optional<QString> ReasonName(const QString &type, const QString &id);

    // Whether the last line's price may be shifted with this entry: there is a line and the
    // entry is an amount (AmountEntry: as typed, no sign, at most two decimals) within the line
    // amount limit.
    QString PriceShiftRefusal(const QString &entry) const;
    // The last line's unit price becomes the entry amount (its sign follows the line: a returned
    // line stays negative), the reason its price-shift text in place of a promotion reference.
    // A line without a PLU takes the new price as its retail too, so it counts no discount.
    // Answers the refusal when the sale cannot take the new price.
    QString PriceShiftLastLine(const QString &entry, const QString &reason);

    // Whether an open-department line may be added with this entry: an amount (AmountEntry)
    // above zero and within the line amount limit.
    QString OpenDepartmentRefusal(const QString &entry) const;
    // The departments as caption=ID lines by name, then parent name; a name that repeats the
    // one before it shows its parent in brackets. None when the query failed (logged).
    QStringList DepartmentItems();
    // The caption of the department with that ID, as the list above makes it but with its name
    // as stored (the list's text is for display only); empty when there is no such department.
    QString DepartmentCaption(qint64 departmentId);
    // Adds a line of the entry amount for the department, with the VAT rate its PARAMETERS row
    // names in EXTRA (none: no VAT). Answers the refusal when the sale cannot take it.
    QString AddOpenDeptLine(qint64 departmentId, const QString &caption, const QString &entry);

    // Adds a gift-voucher line of the amount keyed; refused when the entry is empty, no amount
    // (AmountEntry) or beyond the line amount limit (an entry of 0 adds a line of 0.00).
    QString AddGiftVoucherLine(const QString &entry);

    // The answer to a sale discount keyed as a percentage.
    struct DiscountResult
    {
        enum class Outcome {
            Applied,    // the discount is spread over the lines
            NoChange,   // 0 or less, or too small to show: nothing happens
            Refused,    // message: the entry is refused, nothing changes
            TooLarge    // message: 100 % or more, or a positive discount on a sale of 0 or less
        };
        Outcome outcome = Outcome::NoChange;
        QString message;
        Money amount;  // the discount applied
    };
    // Takes the percentage of the sale total off the sale, rounded to the penny the cashier
    // sees, shared out over the lines by their totals (the first line takes what the shares'
    // rounding leaves). A second discount takes its percentage of the reduced total.
    DiscountResult ApplyDiscount(const QString &entry);
    // Whether a sale discount is spread over the lines.
    bool HasSaleDiscount() const;

    // Shown when a change to the sale took its discount off.
    static const QString DiscountRemovedMessage;

    // The PLU criterion a short entry opens the search with: a number zero-padded to eight
    // digits (123 gives 00000123), anything else as typed.
    static QString SearchCriterionFor(const QString &entry);

    // The totals as the sale screen's panels show them.
    QString SubTotalText() const;  // PanelTransactionSubTotal
    QString ItemsText() const;     // PanelTransactionItems
    QString DiscountText() const;  // PanelTransactionDiscount
    QString EuroText() const;      // PanelTransactionEuro

    Money Total;
    int Items = 0;     // the sum of the quantities
    Money Discount;    // what the lines take off the list prices
    Money Euro;        // the total in euros at EuroRate
    // What is still to be taken for the sale; the sale total until tendering starts.
    Money Outstanding;
    double EuroRate = 0;

private:
    Money lineAmountLimit() const;
    // The entry read against the line amount limit, and the refusal of an entry that is no such
    // amount (noNumber when nothing was keyed); empty for an amount.
    AmountEntry readEntry(const QString &entry) const;
    QString entryRefusal(const QString &typed, const AmountEntry &entry, const QString &noNumber) const;
    struct DepartmentEntry
    {
        qint64 id;
        QString caption;
    };
    QList<DepartmentEntry> departmentCaptions();
    ReasonList::Runner reasonRunner();
    // The refusal when the sale, with line in place of the line at index (added when index is
    // LineCount()), would be beyond its bounds.
    QString sizeRefusal(int index, const SaleLine &line) const;
    std::optional<ProductRow> findBy(const QString &column, const QString &value);
    // A change to the lines takes a sale discount off them first: its shares would otherwise
    // stay in the lines' discounts while the totals no longer hold them. The cashier is told.
    void removeSaleDiscount();
    void addLine(const SaleLine &line);
    void clearPromotion(const QString &plu);
    void showMessage(const QString &text);

    LocalQueries &m_queries;
    QList<SaleLine> m_lines;
    Hooks m_hooks;
};
