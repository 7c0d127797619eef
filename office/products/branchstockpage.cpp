#include "office/products/branchstockpage.h"

#include "core/money.h"
#include "office/products/priceentry.h"
#include "office/products/productstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/dbvalue.h"

#include <QRegularExpression>

namespace {

const QString ZeroPrice = QStringLiteral("0.00");

bool isWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,%1}$").arg(BranchStockPage::QuantityDigits));
    return digits.match(text).hasMatch();
}

QString quantityText(const DbQuery &query, const QString &column)
{
    return query.isNull(column) ? QStringLiteral("0") : QString::number(query.integer(column));
}

} // namespace

QString BranchStockLine::cell(int column) const
{
    switch (column) {
    case BranchStockPage::ColBranch:
        return branchName;
    case BranchStockPage::ColStock:
        return stock;
    case BranchStockPage::ColMinStock:
        return minStock;
    case BranchStockPage::ColMaxStock:
        return maxStock;
    case BranchStockPage::ColBarcodes:
        return barcodes;
    case BranchStockPage::ColPrice:
        return price;
    }
    return QString();
}

void BranchStockLine::setCell(int column, const QString &text)
{
    switch (column) {
    case BranchStockPage::ColStock:
        stock = text;
        break;
    case BranchStockPage::ColMinStock:
        minStock = text;
        break;
    case BranchStockPage::ColMaxStock:
        maxStock = text;
        break;
    case BranchStockPage::ColBarcodes:
        barcodes = text;
        break;
    case BranchStockPage::ColPrice:
        price = text;
        break;
    default:
        break;
    }
}

BranchStockPage::BranchStockPage(DbSession &session) : m_session(session) {}

const QStringList &BranchStockPage::headers()
{
    static const QStringList names = {QStringLiteral("Branch"),    QStringLiteral("Stock"),    QStringLiteral("Min Stock"),
                                      QStringLiteral("Max Stock"), QStringLiteral("Barcodes"), QStringLiteral("Retail Price")};
    return names;
}

QList<BranchStockLine> BranchStockPage::load(const QString &plu)
{
    DbQuery query(m_session, QStringLiteral("SELECT B.ID AS BRANCH_ID, B.NAME AS BRANCH_NAME, S.STOCK_QUANTITY, "
                                            "S.MIN_STOCK_QUANTITY, S.MAX_STOCK_QUANTITY, S.BARCODES_QUANTITY, S.BSRETAIL_PRICE "
                                            "FROM BRANCHES B LEFT JOIN BRANCHSTOCK S ON S.BRANCH_ID = B.ID AND S.PLU = :PLU "
                                            "ORDER BY B.NAME ASC, B.ID ASC"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    query.exec();
    QList<BranchStockLine> lines;
    for (; !query.eof(); query.next()) {
        BranchStockLine line;
        line.branchId = query.integer(QStringLiteral("BRANCH_ID"));
        line.branchName = query.text(QStringLiteral("BRANCH_NAME"));
        line.stock = quantityText(query, QStringLiteral("STOCK_QUANTITY"));
        line.minStock = quantityText(query, QStringLiteral("MIN_STOCK_QUANTITY"));
        line.maxStock = quantityText(query, QStringLiteral("MAX_STOCK_QUANTITY"));
        line.barcodes = quantityText(query, QStringLiteral("BARCODES_QUANTITY"));
        line.price = query.isNull(QStringLiteral("BSRETAIL_PRICE")) ? ZeroPrice
                                                                    : PriceEntry::storedText(query.money(QStringLiteral("BSRETAIL_PRICE")));
        lines.append(line);
    }
    return lines;
}

qint64 BranchStockPage::wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

bool BranchStockPage::cellHoldsNumber(const QString &text)
{
    if (text.isEmpty() || text == totalsLabel())
        return false;
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

std::array<qint64, 4> BranchStockPage::totals(const QList<BranchStockLine> &lines)
{
    std::array<qint64, 4> sums{0, 0, 0, 0};
    for (const BranchStockLine &line : lines) {
        for (int column = ColStock; column <= ColBarcodes; ++column)
            sums[column - ColStock] += wholeNumber(line.cell(column));
    }
    return sums;
}

QString BranchStockPage::Outcome::clashText() const
{
    QStringList lines;
    for (const Clash &clash : clashes)
        lines.append(QStringLiteral("%1, %2: %3 when you opened it, now %4 (yours: %5)")
                         .arg(clash.branchName, headers().at(clash.column), clash.loaded, clash.stored, clash.mine));
    return lines.join(QLatin1Char('\n'));
}

BranchStockPage::Outcome BranchStockPage::apply(const QString &plu, const QList<BranchStockLine> &lines, How how,
                                                const QList<BranchStockLine> &loaded)
{
    static const QStringList columns = {QStringLiteral("STOCK_QUANTITY"), QStringLiteral("MIN_STOCK_QUANTITY"),
                                        QStringLiteral("MAX_STOCK_QUANTITY"), QStringLiteral("BARCODES_QUANTITY"),
                                        QStringLiteral("BSRETAIL_PRICE")};
    QList<BranchStockChange> changes;
    for (const BranchStockLine &line : lines) {
        BranchStockChange change{line.branchId, {}};
        for (int column = ColStock; column <= ColBarcodes; ++column) {
            const QString text = line.cell(column).trimmed();
            if (!text.isEmpty() && !isWholeNumber(text))
                return Outcome{false, QStringLiteral("The %1 of branch %2 is not a whole number: \"%3\". Nothing was saved.")
                                          .arg(headers().at(column), line.branchName, text), {}};
            const qint64 value = text.isEmpty() ? 0 : text.toLongLong();
            if (how == How::Add)
                change.add(columns.at(column - ColStock), value);
            else
                change.replace(columns.at(column - ColStock), value);
        }
        // A branch price left empty is none: 0.
        PriceEntry::Reading price = PriceEntry::read(line.price);
        if (price.fault == PriceEntry::Fault::Empty)
            price = PriceEntry::Reading{};
        if (price.fault == PriceEntry::Fault::NotANumber)
            return Outcome{false, QStringLiteral("The Retail Price of branch %1 is not a number: \"%2\". Nothing was saved.")
                                      .arg(line.branchName, line.price), {}};
        const BranchStockLine *shown = nullptr;
        for (const BranchStockLine &before : loaded) {
            if (before.branchId == line.branchId)
                shown = &before;
        }
        // A price left as loaded is not read again: a stored 1.2345 is shown whole and kept.
        const bool priceAsLoaded = how == How::Edit && shown && shown->price == line.price;
        if (!price.ok() && !priceAsLoaded)
            return Outcome{false, QStringLiteral("The Retail Price of branch %1 is refused. %2 Nothing was saved.")
                                      .arg(line.branchName, PriceEntry::refusal(line.price, price.fault, plu)), {}};
        if (how == How::Add)
            change.add(QStringLiteral("BSRETAIL_PRICE"), QVariant::fromValue(price.price));
        else if (!priceAsLoaded)
            change.replace(QStringLiteral("BSRETAIL_PRICE"), QVariant::fromValue(price.price));
        changes.append(change);
    }
    try {
        DbTransaction transaction(m_session);
        ProductStore store(m_session);
        if (!store.exists(plu))
            return Outcome{false, ProductSaveResult{ProductSaveResult::Outcome::NotFound, plu, 0, {}}.message(), {}};
        QList<Clash> clashes;
        QList<BranchStockChange> writes;
        for (int i = 0; i < changes.size(); ++i) {
            BranchStockChange &change = changes[i];
            const BranchStockLine &line = lines.at(i);
            const BranchStockLine *shown = nullptr;
            for (const BranchStockLine &before : loaded) {
                if (before.branchId == line.branchId)
                    shown = &before;
            }
            if (how == How::Edit && shown) {
                // Only the cells the user changed, each checked against the figure stored now.
                const BranchStockLine now = storedLine(plu, line);
                QList<BranchStockChange::Figure> edited;
                for (const BranchStockChange::Figure &figure : std::as_const(change.figures)) {
                    const int column = ColStock + int(columns.indexOf(figure.column));
                    if (line.cell(column).trimmed() == shown->cell(column))
                        continue;
                    if (now.cell(column) != shown->cell(column) && now.cell(column) != line.cell(column).trimmed())
                        clashes.append(Clash{line.branchId, line.branchName, column, shown->cell(column), now.cell(column),
                                             line.cell(column).trimmed()});
                    edited.append(figure);
                }
                change.figures = edited;
                if (edited.isEmpty())
                    continue;  // a branch left as loaded is not written
            }
            writes.append(change);
        }
        if (!clashes.isEmpty())
            return Outcome{false, QString(), clashes};
        for (const BranchStockChange &change : std::as_const(writes)) {
            if (!store.writeBranch(plu, change))
                return Outcome{false, ProductSaveResult{ProductSaveResult::Outcome::UnknownBranch, plu, change.branchId, {}}.message(), {}};
        }
        transaction.commit();
        return Outcome{true, QStringLiteral("Stock saved successfully."), {}};
    } catch (const DbError &error) {
        return Outcome{false, QStringLiteral("The stock could not be saved: %1 Nothing was saved.").arg(error.message()), {}};
    }
}

BranchStockLine BranchStockPage::storedLine(const QString &plu, const BranchStockLine &line)
{
    const LoadedRow row = readStoredRow(m_session, QStringLiteral("BRANCHSTOCK"),
                                        {{QStringLiteral("PLU"), plu}, {QStringLiteral("BRANCH_ID"), line.branchId}});
    BranchStockLine stored = line;
    auto quantity = [&row](const QString &column) {
        const QVariant value = row.value(column);
        return value.isNull() ? QStringLiteral("0") : QString::number(DbValue::toInteger(value));
    };
    stored.stock = quantity(QStringLiteral("STOCK_QUANTITY"));
    stored.minStock = quantity(QStringLiteral("MIN_STOCK_QUANTITY"));
    stored.maxStock = quantity(QStringLiteral("MAX_STOCK_QUANTITY"));
    stored.barcodes = quantity(QStringLiteral("BARCODES_QUANTITY"));
    const QVariant price = row.value(QStringLiteral("BSRETAIL_PRICE"));
    stored.price = price.isNull() ? ZeroPrice : PriceEntry::storedText(DbValue::toMoney(price));
    return stored;
}

namespace {

// Each copy command: the columns it sets to the stock, its menu caption and its success text.
struct CopyCommand
{
    BranchStockPage::Copy copy;
    QStringList columns;
    QString caption;
    QString success;
};

const CopyCommand &copyCommand(BranchStockPage::Copy copy)
{
    using Copy = BranchStockPage::Copy;
    const QString min = QStringLiteral("MIN_STOCK_QUANTITY");
    const QString max = QStringLiteral("MAX_STOCK_QUANTITY");
    const QString barcodes = QStringLiteral("BARCODES_QUANTITY");
    static const QList<CopyCommand> commands = {
        {Copy::MinStock, {min}, QStringLiteral("Copy Stock to Min Stock"), QStringLiteral("Min Stock saved successfully.")},
        {Copy::MaxStock, {max}, QStringLiteral("Copy Stock to Max Stock"), QStringLiteral("Max Stock saved successfully.")},
        {Copy::MinAndMaxStock, {min, max}, QStringLiteral("Copy Stock to Min and Max Stock"),
         QStringLiteral("Min and Max Stock saved successfully.")},
        {Copy::Barcodes, {barcodes}, QStringLiteral("Copy Stock to Barcodes"), QStringLiteral("Barcodes saved successfully.")},
        {Copy::MinAndMaxAndBarcodes, {min, max, barcodes}, QStringLiteral("Copy Stock to Min and Max and Barcodes"),
         QStringLiteral("Min and Max Stock and Barcodes saved successfully.")},
    };
    for (const CopyCommand &command : commands) {
        if (command.copy == copy)
            return command;
    }
    return commands.first();
}

} // namespace

QStringList BranchStockPage::copyColumns(Copy copy)
{
    return copyCommand(copy).columns;
}

QString BranchStockPage::copyCaption(Copy copy)
{
    return copyCommand(copy).caption;
}

QString BranchStockPage::copySuccess(Copy copy)
{
    return copyCommand(copy).success;
}

BranchStockPage::Outcome BranchStockPage::copyStock(const QString &plu, const QList<BranchStockLine> &lines, Copy copy)
{
    QStringList sets;
    for (const QString &column : copyColumns(copy))
        sets.append(column + QStringLiteral(" = :STOCK"));
    const QString sql = QStringLiteral("UPDATE BRANCHSTOCK SET %1 WHERE PLU = :PLU AND BRANCH_ID = :BRANCH_ID")
                            .arg(sets.join(QStringLiteral(", ")));
    try {
        DbTransaction transaction(m_session);
        for (const BranchStockLine &line : lines) {
            const qint64 stock = wholeNumber(line.stock);
            if (stock < 0)
                continue;
            DbQuery update(m_session, sql);
            update.bindValue(QStringLiteral(":STOCK"), stock);
            update.bindValue(QStringLiteral(":PLU"), plu);
            update.bindValue(QStringLiteral(":BRANCH_ID"), line.branchId);
            update.exec();
        }
        transaction.commit();
    } catch (const DbError &error) {
        return Outcome{false, QStringLiteral("The stock could not be copied: %1 Nothing was saved.").arg(error.message())};
    }
    return Outcome{true, copySuccess(copy)};
}
