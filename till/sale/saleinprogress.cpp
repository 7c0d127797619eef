#include "till/sale/saleinprogress.h"

#include "core/nameid.h"
#include "core/plu.h"
#include "core/tillrecords.h"
#include "platform/db/dbquery.h"
#include "till/foundation/possetupclass.h"
#include "till/foundation/reasonlist.h"
#include "till/sale/checkout/quantityentry.h"
#include "till/sale/localqueries.h"
#include "till/sale/moneytext.h"
#include "till/sale/productrow.h"
#include "till/sale/promotion.h"

#include <algorithm>

const Money SaleInProgress::MaxSaleAmount = Money::fromText(QStringLiteral("9999999999.99"));

const QString SaleInProgress::DiscountRemovedMessage =
    QStringLiteral("The sale has changed, so its discount has been removed. Please enter the discount again.");

namespace {

const QString NoItemMessage = QStringLiteral("Please enter an item first!");
const QString NoPriceMessage = QStringLiteral("Please enter a price first!");

// amount x numerator / denominator to the nearest penny, halves away from zero.
Money pennyShare(Money amount, Money numerator, Money denominator)
{
    if (denominator.isZero())
        return Money();
    constexpr __int128 penny = 100;
    const __int128 scaled = __int128(amount.units()) * numerator.units();
    __int128 divisor = __int128(denominator.units()) * penny;
    __int128 dividend = scaled;
    if (divisor < 0) {
        divisor = -divisor;
        dividend = -dividend;
    }
    const __int128 half = divisor / 2;
    const __int128 pennies = dividend >= 0 ? (dividend + half) / divisor : -((-dividend + half) / divisor);
    return Money::fromUnits(qint64(pennies * penny));
}

qint64 largestUnitAmount(const SaleLine &line)
{
    return std::max({line.priceEach.abs().units(), line.retail.abs().units(), line.unitCost.abs().units()});
}

} // namespace

SaleInProgress::SaleInProgress(LocalQueries &queries)
    : m_queries(queries)
{
}

void SaleInProgress::showMessage(const QString &text)
{
    if (m_hooks.showMessage)
        m_hooks.showMessage(text);
}

Money SaleInProgress::lineAmountLimit() const
{
    return m_hooks.lineAmountLimit ? m_hooks.lineAmountLimit() : TPOSSetupClass::DefaultTenderLimit();
}

AmountEntry SaleInProgress::readEntry(const QString &entry) const
{
    return AmountEntry::read(entry, lineAmountLimit());
}

QString SaleInProgress::entryRefusal(const QString &typed, const AmountEntry &entry, const QString &noNumber) const
{
    // Too large keeps the line's own words, with what was typed and the limit the cashier can key.
    if (entry.reading() == AmountEntry::Reading::TooLarge)
        return QStringLiteral("The amount %1 is too large: one line can take at most %2.")
            .arg(typed.trimmed(), MoneyText::amount(lineAmountLimit()));
    return entry.message(noNumber);
}

QString SaleInProgress::sizeRefusal(int index, const SaleLine &line) const
{
    if (line.quantity > MaxQuantity)
        return QStringLiteral("The quantity is too large: one line can take at most %1.").arg(MaxQuantity);
    // In 128 bits, so that the check itself cannot wrap.
    __int128 amount = 0;
    qint64 items = 0;
    for (int i = 0; i <= LineCount(); ++i) {
        const SaleLine *counted = i == index ? &line : (i < LineCount() ? &m_lines.at(i) : nullptr);
        if (!counted)
            continue;
        amount += __int128(largestUnitAmount(*counted)) * counted->quantity;
        items += counted->quantity;
    }
    if (amount <= MaxSaleAmount.units() && items <= MaxItems)
        return QString();
    return QStringLiteral("This would make the sale too large: a sale can come to at most %1 and hold at most %2 items.")
        .arg(MoneyText::amount(MaxSaleAmount))
        .arg(MaxItems);
}

void SaleInProgress::NewSale()
{
    Outstanding = Money();
    m_lines.clear();
    CalcTotals();
}

void SaleInProgress::CalcTotals()
{
    Total = Money();
    Items = 0;
    Discount = Money();
    for (const SaleLine &line : std::as_const(m_lines)) {
        Items += line.quantity;
        Total += line.lineTotal();
        Discount += line.lineDiscount();
    }
    Euro = Money::fromDouble(Total.toDouble() * EuroRate);
    Outstanding = Total;
}

QString SaleInProgress::SubTotalText() const
{
    return MoneyText::amount(Total);
}

QString SaleInProgress::ItemsText() const
{
    return QString::number(Items);
}

QString SaleInProgress::DiscountText() const
{
    return MoneyText::amount(Discount);
}

QString SaleInProgress::EuroText() const
{
    return MoneyText::amount(Euro);
}

void SaleInProgress::LoadEuroRate()
{
    EuroRate = 0;
    DbQuery query(m_queries.session());
    const bool ran = m_queries.run(
        QStringLiteral("SELECT RATE FROM PARAMETERS WHERE TYPE = :TYPE AND NAME = :NAME ORDER BY ID"),
        {{QStringLiteral(":TYPE"), QStringLiteral("CURRENCY")}, {QStringLiteral(":NAME"), QStringLiteral("EURO")}},
        query);
    if (ran && !query.eof())
        EuroRate = query.number(QStringLiteral("RATE"));
}

std::optional<ProductRow> SaleInProgress::findBy(const QString &column, const QString &value)
{
    DbQuery query(m_queries.session());
    const QString sql = QStringLiteral("SELECT ") + ProductRow::selectList() + QStringLiteral(" FROM PRODUCTS WHERE ")
        + column + QStringLiteral(" = :CODE ORDER BY PLU");
    if (!m_queries.run(sql, {{QStringLiteral(":CODE"), value}}, query) || query.eof())
        return std::nullopt;
    return ProductRow::fromFields(query);
}

QString SaleInProgress::SearchCriterionFor(const QString &entry)
{
    if (!MoneyText::isDigits(entry))
        return entry;
    QString digits = entry;
    while (digits.size() > Plu::rootLength && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.rightJustified(Plu::rootLength, QLatin1Char('0'));
}

SaleInProgress::Lookup SaleInProgress::FindProduct(const QString &entry, const QDate &today)
{
    Lookup lookup;
    std::optional<ProductRow> product = findBy(QStringLiteral("EXTERNAL_BARCODE"), entry);
    if (!product) {
        if (entry.size() <= Plu::rootLength) {
            lookup.result = LookupResult::SearchAsked;
            lookup.searchCriterion = SearchCriterionFor(entry);
            return lookup;
        }
        const QString eanPlu = Plu::pluFromEan13(entry);
        if (!eanPlu.isEmpty())
            product = findBy(QStringLiteral("PLU"), eanPlu);
        if (!product)
            product = findBy(QStringLiteral("PLU"), entry);
        if (!product)
            return lookup;
    }
    lookup.refusal = AddProductLine(*product, today);
    lookup.result = lookup.refusal.isEmpty() ? LookupResult::Added : LookupResult::Refused;
    return lookup;
}

void SaleInProgress::clearPromotion(const QString &plu)
{
    DbQuery query(m_queries.session());
    m_queries.run(QStringLiteral("UPDATE PRODUCTS SET PROMOTION_FLAG = :FLAG, PROMOTION_DISCOUNT = :DISCOUNT WHERE PLU = :PLU"),
                  {{QStringLiteral(":FLAG"), false}, {QStringLiteral(":DISCOUNT"), 0}, {QStringLiteral(":PLU"), plu}},
                  query);
}

QString SaleInProgress::AddProductLine(const ProductRow &product, const QDate &today)
{
    if (m_hooks.initTenderGrid)
        m_hooks.initTenderGrid();

    const Money retail = product.retailPrice;
    Money each = retail;
    Money promotionDiscount;
    QString promotionRef;

    if (!product.posComments.isEmpty())
        showMessage(product.posComments);

    switch (Promotion::stateOf(product, today)) {
    case Promotion::State::Active:
        promotionDiscount = Promotion::discountOf(retail, product.promotionDiscount);
        each = retail - promotionDiscount;
        promotionRef = product.promotionRef;
        showMessage(Promotion::message(promotionRef, retail, product.promotionDiscount, each));
        break;
    case Promotion::State::NotCurrent:
        clearPromotion(product.plu);
        break;
    case Promotion::State::None:
    case Promotion::State::Unreadable:
        break;
    }

    // Held as the screen shows them, so the totals add up what the cashier sees.
    SaleLine line;
    line.kind = SaleLine::Kind::Product;
    line.plu = product.plu;
    line.description = product.description;
    line.quantity = 1;
    line.priceEach = MoneyText::twoDecimals(each);
    line.retail = MoneyText::twoDecimals(retail);
    line.unitCost = MoneyText::twoDecimals(product.costPrice);
    line.vatId = product.vatId;
    line.vatRate = product.vatRate;
    line.departmentId = product.departmentId;
    line.promotionRef = promotionRef;
    line.sku = product.sku;
    line.serialNo = product.serialNo;
    line.supplierName = product.supplierName;
    line.categoryName = product.categoryName;
    line.departmentName = product.departmentName;
    line.brandLabelName = product.brandLabelName;
    const QString refusal = sizeRefusal(LineCount(), line);
    if (!refusal.isEmpty())
        return refusal;
    removeSaleDiscount();
    addLine(line);
    return QString();
}

void SaleInProgress::addLine(const SaleLine &line)
{
    m_lines.append(line);
    CalcTotals();
}

QString SaleInProgress::SetLastQuantity(const QString &entry)
{
    if (IsSaleEmpty())
        return NoItemMessage;
    if (entry.isEmpty())
        return QStringLiteral("Please enter a quantity first!");
    // Each refusal names what was typed.
    const QString typed = entry.trimmed();
    const std::optional<int> quantity = QuantityEntry::Value(entry);
    const bool digitsOnly = std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if ((quantity && *quantity > MaxQuantity) || (!quantity && digitsOnly && !typed.isEmpty()))
        return QStringLiteral("The quantity %1 is too large: one line can take at most %2.").arg(typed).arg(MaxQuantity);
    if (!quantity || *quantity < 0)
        return QuantityEntry::InvalidMessage
            + QStringLiteral("\n\n\"%1\" is not a quantity: a quantity is a whole number, such as 2.").arg(entry);
    SaleLine changed = m_lines.last();
    changed.quantity = *quantity == 0 ? 1 : *quantity;
    const QString refusal = sizeRefusal(LineCount() - 1, changed);
    if (!refusal.isEmpty())
        return refusal;
    removeSaleDiscount();
    m_lines.last().quantity = changed.quantity;
    CalcTotals();
    return QString();
}

QString SaleInProgress::ReturnRefusal() const
{
    if (IsSaleEmpty())
        return NoItemMessage;
    if (m_lines.last().kind == SaleLine::Kind::GiftVoucher)
        return QStringLiteral("You cannot return a gift voucher.");
    return QString();
}

bool SaleInProgress::ReturnLastLine(const QString &reason)
{
    if (IsSaleEmpty() || reason.trimmed().isEmpty())
        return false;
    removeSaleDiscount();
    SaleLine &line = m_lines.last();
    // By the line's state, not its price's sign: a line at 0.00 has none.
    if (!line.isReturn()) {
        for (Money *amount : {&line.priceEach, &line.retail, &line.unitCost})
            *amount = -*amount;
    }
    line.returnReason = reason;
    CalcTotals();
    return true;
}

QStringList SaleInProgress::ReasonItems(const QString &type)
{
    // A reason without a name cannot mark a line: the line tables know a return by its name.
    return ReasonList::Items(m_queries.session(), reasonRunner(), type, ReasonList::Names::NamedOnly);
}

std::optional<QString> SaleInProgress::ReasonName(const QString &type, const QString &id)
{
    const std::optional<QString> name = ReasonList::Name(m_queries.session(), reasonRunner(), type, id);
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    return name;
}

ReasonList::Runner SaleInProgress::reasonRunner()
{
    return [this](const QString &sql, const DbParams &values, DbQuery &query) { return m_queries.run(sql, values, query); };
}

void SaleInProgress::VoidLastLine()
{
    if (!m_lines.isEmpty()) {
        removeSaleDiscount();
        m_lines.removeLast();
    }
    CalcTotals();
}

QStringList SaleInProgress::VoidRecord(const QString &how, const QString &userName) const
{
    QStringList record{QStringLiteral("Sale voided by %1 (%2): %3 lines, total %4")
                           .arg(userName, how, QString::number(m_lines.size()), MoneyText::amount(Total))};
    for (const SaleLine &line : m_lines) {
        record << QStringLiteral("  %1 %2 x%3 %4")
                      .arg(line.plu.isEmpty() ? QStringLiteral("-") : line.plu, line.description,
                           QString::number(line.storedQuantity()), MoneyText::amount(line.lineTotal()));
    }
    return record;
}

bool SaleInProgress::HasSaleDiscount() const
{
    for (const SaleLine &line : m_lines) {
        if (!line.saleDiscount.isZero())
            return true;
    }
    return false;
}

void SaleInProgress::removeSaleDiscount()
{
    if (!HasSaleDiscount())
        return;
    for (SaleLine &line : m_lines)
        line.saleDiscount = Money();
    CalcTotals();
    showMessage(DiscountRemovedMessage);
}

QString SaleInProgress::PriceShiftRefusal(const QString &entry) const
{
    if (IsSaleEmpty())
        return NoItemMessage;
    return entryRefusal(entry, readEntry(entry), NoPriceMessage);
}

QString SaleInProgress::PriceShiftLastLine(const QString &entry, const QString &reason)
{
    if (IsSaleEmpty())
        return NoItemMessage;
    const AmountEntry read = readEntry(entry);
    if (!read.isAmount())
        return entryRefusal(entry, read, NoPriceMessage);
    const Money price = read.amount();
    SaleLine changed = m_lines.last();
    changed.priceEach = price;
    if (changed.plu.isEmpty())
        changed.retail = price;
    const QString refusal = sizeRefusal(LineCount() - 1, changed);
    if (!refusal.isEmpty())
        return refusal;
    removeSaleDiscount();
    SaleLine &line = m_lines.last();
    // A returned line stays returned, whatever its price was.
    line.priceEach = line.isReturn() ? -price : price;
    if (line.plu.isEmpty())
        line.retail = line.priceEach;
    line.priceShiftReason = reason;
    line.promotionRef.clear();
    CalcTotals();
    return QString();
}

QString SaleInProgress::OpenDepartmentRefusal(const QString &entry) const
{
    const AmountEntry read = readEntry(entry);
    if (!read.isAmount())
        return entryRefusal(entry, read, NoPriceMessage);
    if (read.amount().isZero())
        return QStringLiteral("Please enter an amount greater than zero.");
    return QString();
}

QList<SaleInProgress::DepartmentEntry> SaleInProgress::departmentCaptions()
{
    DbQuery query(m_queries.session());
    QList<DepartmentEntry> captions;
    if (!m_queries.run(QStringLiteral("SELECT ID, NAME, PARENT_NAME FROM PARAMETERS WHERE TYPE = :TYPE"
                                      " ORDER BY NAME NULLS FIRST, PARENT_NAME NULLS FIRST, ID"),
                       {{QStringLiteral(":TYPE"), QStringLiteral("DEPARTMENT")}}, query))
        return captions;
    QString previousName;
    bool first = true;
    for (; !query.eof(); query.next()) {
        const QString name = query.text(QStringLiteral("NAME"));
        QString caption = name;
        // Same-named departments are told apart by their parent; the first keeps the bare name.
        if (!first && name == previousName)
            caption += QStringLiteral(" (") + query.text(QStringLiteral("PARENT_NAME")) + u')';
        captions.append({query.integer(QStringLiteral("ID")), caption});
        previousName = name;
        first = false;
    }
    return captions;
}

QStringList SaleInProgress::DepartmentItems()
{
    QStringList items;
    for (const DepartmentEntry &department : departmentCaptions())
        items << NameIdItem::format(department.caption, QString::number(department.id));
    return items;
}

QString SaleInProgress::DepartmentCaption(qint64 departmentId)
{
    for (const DepartmentEntry &department : departmentCaptions()) {
        if (department.id == departmentId)
            return department.caption;
    }
    return QString();
}

QString SaleInProgress::AddOpenDeptLine(qint64 departmentId, const QString &caption, const QString &entry)
{
    const AmountEntry read = readEntry(entry);
    if (!read.isAmount())
        return entryRefusal(entry, read, NoPriceMessage);
    const Money price = read.amount();
    SaleLine line;
    line.kind = SaleLine::Kind::OpenDepartment;
    line.description = caption;
    line.quantity = 1;
    line.priceEach = price;
    line.retail = price;
    line.departmentId = departmentId;

    DbQuery query(m_queries.session());
    if (m_queries.run(QStringLiteral("SELECT EXTRA FROM PARAMETERS WHERE ID = :ID"), {{QStringLiteral(":ID"), departmentId}},
                      query)
        && !query.eof()) {
        bool isId = false;
        const qint64 vatRow = query.text(QStringLiteral("EXTRA")).trimmed().toLongLong(&isId);
        DbQuery vat(m_queries.session());
        if (isId
            && m_queries.run(QStringLiteral("SELECT ID, RATE FROM PARAMETERS WHERE ID = :ID"),
                             {{QStringLiteral(":ID"), vatRow}}, vat)
            && !vat.eof()) {
            line.vatId = vat.integer(QStringLiteral("ID"));
            line.vatRate = Money::fromDouble(vat.number(QStringLiteral("RATE")));
        }
    }
    const QString refusal = sizeRefusal(LineCount(), line);
    if (!refusal.isEmpty())
        return refusal;
    removeSaleDiscount();
    addLine(line);
    return QString();
}

QString SaleInProgress::AddGiftVoucherLine(const QString &entry)
{
    const AmountEntry read = readEntry(entry);
    if (!read.isAmount())
        return entryRefusal(entry, read, QStringLiteral("Please enter a gift voucher amount first!"));
    const Money value = read.amount();
    SaleLine line;
    line.kind = SaleLine::Kind::GiftVoucher;
    line.description = TillRecords::GiftVoucher;
    line.quantity = 1;
    line.priceEach = value;
    line.retail = value;
    line.unitCost = value;
    const QString refusal = sizeRefusal(LineCount(), line);
    if (!refusal.isEmpty())
        return refusal;
    removeSaleDiscount();
    addLine(line);
    return QString();
}

SaleInProgress::DiscountResult SaleInProgress::ApplyDiscount(const QString &entry)
{
    using Outcome = DiscountResult::Outcome;
    DiscountResult result;
    if (IsSaleEmpty()) {
        result = {Outcome::Refused, NoItemMessage, Money()};
        return result;
    }
    if (entry.isEmpty()) {
        result = {Outcome::Refused, QStringLiteral("Please enter a discount value first!"), Money()};
        return result;
    }
    const std::optional<Money> percent = Money::parse(entry);
    if (!percent) {
        result = {Outcome::Refused, QStringLiteral("'%1' is not a valid discount value.").arg(entry), Money()};
        return result;
    }
    const QString tooLarge = QStringLiteral("Unable to apply 100% discount!");
    if (*percent >= Money::fromUnits(100 * 10000)) {
        result = {Outcome::TooLarge, tooLarge, Money()};
        return result;
    }
    if (percent->isNegative() || percent->isZero())
        return result;
    if (Total.isNegative() || Total.isZero()) {
        result = {Outcome::TooLarge, tooLarge, Money()};
        return result;
    }

    // The discount is what the cashier sees: whole pennies, each line's share too.
    const Money hundred = Money::fromUnits(100 * 10000);
    const Money amount = pennyShare(Total, *percent, hundred);
    if (amount.isZero())
        return result;
    // Checked as rounded: 99.9999 % of 147.00 is the whole 147.00.
    if (amount >= Total) {
        result = {Outcome::TooLarge, tooLarge, Money()};
        return result;
    }
    const Money total = Total;
    Money shared;
    for (SaleLine &line : m_lines) {
        const Money share = pennyShare(line.lineTotal(), amount, total);
        line.saleDiscount += share;
        shared += share;
    }
    SaleLine &first = m_lines.first();
    first.saleDiscount += amount - shared;
    CalcTotals();
    result = {Outcome::Applied, QString(), amount};
    return result;
}
