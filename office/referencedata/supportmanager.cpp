#include "office/referencedata/supportmanager.h"

#include "core/formats.h"
#include "office/framework/dmdb.h"
#include "office/products/productstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"
#include "platform/files/inifile.h"

#include <QRegularExpression>
#include <QThread>

const QString SupportManager::PatternSection = QStringLiteral("Helpdesk");
const QString SupportManager::PatternKey = QStringLiteral("HDPasswordPattern");

namespace {

struct PageTexts
{
    const char *noneTicked;
    const char *first;
    const char *second;
    const char *done;
};

PageTexts textsOf(SupportManager::Page page)
{
    switch (page) {
    case SupportManager::Page::Products:
        return {"Please select at least one Product to delete!",
                "WARNING\n\nThe selected products and stock levels will be deleted.\n\nAre you sure?",
                "WARNING\n\nThe selected products and stock levels will be deleted.\n\nAre you REALLY sure?",
                "Products and stock levels have been deleted."};
    case SupportManager::Page::Orders:
        return {"Please select at least one Purchase Order to delete!",
                "Are you sure you want to delete the selected purchase orders?",
                "Are you REALLY sure you want to delete the selected purchase orders?",
                "Purchase Orders have been deleted successfuly!"};
    case SupportManager::Page::Parameters:
        break;
    }
    return {"Please select at least one Paramater to delete!", "Are you sure you want to delete the selected parameter(s)?",
            "Are you REALLY sure you want to delete the selected parameter(s)?", "Parameter(s) have been deleted successfuly!"};
}

QString dateText(const QDate &date)
{
    return Formats::dateText(date);
}

} // namespace

SupportManager::SupportManager(Office::TDMDB &dm)
    : m_dm(dm)
    , m_pause([](int milliseconds) { QThread::msleep(milliseconds); })
{
}

QString SupportManager::PasswordPattern() const
{
    return IniFile(m_dm.Settings->IniFileName).readString(PatternSection, PatternKey, QString());
}

QString SupportManager::PasswordFor(const QString &pattern, const QDate &date)
{
    QString result;
    for (int i = 0; i < pattern.size();) {
        const QChar letter = pattern.at(i).toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == letter)
            ++run;
        const auto number = [&](int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
        if (letter == u'd')
            result += number(date.day(), run >= 2 ? 2 : 1);
        else if (letter == u'm')
            result += number(date.month(), run >= 2 ? 2 : 1);
        else if (letter == u'y')
            result += run >= 3 ? number(date.year(), 4) : number(date.year() % 100, 2);
        else
            result += pattern.mid(i, run);
        i += run;
    }
    return result;
}

QString SupportManager::ProductLine(const QString &entry, QString *plu)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,10}$"));
    if (entry.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("Please enter a PLU first."));
        return QString();
    }
    if (!digits.match(entry).hasMatch()) {
        m_dm.ShowMsg(QStringLiteral("A PLU is made of 1 to 10 digits."));
        return QString();
    }
    *plu = entry.rightJustified(10, u'0');
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT PLU, SKU, DESCRIPTION, SUPPLIER_NAME FROM PRODUCTS WHERE PLU = :PLU"),
                       {{QStringLiteral("PLU"), *plu}}, query)
        || query.eof()) {
        m_dm.ShowMsg(QStringLiteral("Unable to find Product with PLU: ") + *plu);
        return QString();
    }
    return QStringList{query.text(QStringLiteral("PLU")), query.text(QStringLiteral("SKU")), query.text(QStringLiteral("DESCRIPTION")),
                       query.text(QStringLiteral("SUPPLIER_NAME"))}
        .join(QStringLiteral(", "));
}

QString SupportManager::OrderLine(const QString &orderNo)
{
    if (orderNo.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("Please enter a Order No first!"));
        return QString();
    }
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT NO, MIN(DATE) AS ORDER_DATE, MIN(REASON) AS REASON, SUM(QTY) AS TOTAL_ORDERED, "
                                      "MIN(STATUS) AS STATUS, MIN(DELIVERY_DATE) AS DELIVERY_DATE, "
                                      "SUM(DELIVERY) AS TOTAL_DELIVERED FROM ORDERS WHERE NO = :NO GROUP BY NO"),
                       {{QStringLiteral("NO"), orderNo}}, query)
        || query.eof()) {
        m_dm.ShowMsg(QStringLiteral("Unable to find Order with No: ") + orderNo);
        return QString();
    }
    return QStringList{query.text(QStringLiteral("NO")), dateText(query.date(QStringLiteral("ORDER_DATE"))),
                       query.text(QStringLiteral("REASON")), QString::number(query.integer(QStringLiteral("TOTAL_ORDERED"))),
                       query.text(QStringLiteral("STATUS")), dateText(query.date(QStringLiteral("DELIVERY_DATE"))),
                       QString::number(query.integer(QStringLiteral("TOTAL_DELIVERED")))}
        .join(QStringLiteral(", "));
}

QStringList SupportManager::ParameterTypes()
{
    QStringList types;
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT TYPE, COUNT(*) AS NUM FROM PARAMETERS GROUP BY TYPE HAVING COUNT(*) > 1 ORDER BY TYPE"),
                       {}, query))
        return types;
    for (; !query.eof(); query.next())
        types.append(query.text(QStringLiteral("TYPE")));
    return types;
}

QStringList SupportManager::ParameterLines(const QString &type)
{
    QStringList lines;
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT ID, NAME, PARENT_NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
                       {{QStringLiteral("TYPE"), type}}, query))
        return lines;
    for (; !query.eof(); query.next()) {
        const QString parent = query.text(QStringLiteral("PARENT_NAME"));
        lines.append((parent.isEmpty() ? QString() : parent + u':') + query.text(QStringLiteral("NAME")) + u'='
                     + query.text(QStringLiteral("ID")));
    }
    return lines;
}

QString SupportManager::ParameterKey(const QString &line)
{
    return line.section(u'=', -1);
}

bool SupportManager::Delete(Page page, const QStringList &keys, const QStringList &lines, const QString &parameterType)
{
    const PageTexts texts = textsOf(page);
    if (keys.isEmpty()) {
        m_dm.ShowMsg(QString::fromUtf8(texts.noneTicked));
        return false;
    }
    if (!m_dm.ConfirmMsg(QString::fromUtf8(texts.first)))
        return false;
    m_pause(2000);
    if (!m_dm.ConfirmMsg(QString::fromUtf8(texts.second)))
        return false;

    QStringList failed;
    for (int i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        const QString line = lines.value(i);
        // Only an entry whose statement removed rows is logged as deleted; one that failed or
        // was no longer there is named in the done message.
        if (deleteOne(page, key) <= 0) {
            failed.append(page == Page::Orders || page == Page::Parameters ? line : key);
            continue;
        }
        if (page == Page::Products)
            logDeletion(QStringLiteral(" DELETED PRODUCT: ") + key);
        else if (page == Page::Orders)
            logDeletion(QStringLiteral(" DELETED PURCHASE ORDER: ") + line);
        else
            logDeletion(QStringLiteral(" DELETED ") + parameterType + QStringLiteral(": ") + line);
    }
    QString done = QString::fromUtf8(texts.done);
    if (!failed.isEmpty())
        done = QStringLiteral("These could not be deleted (see the log):\n") + failed.join(u'\n');
    m_dm.ShowMsg(done);
    return true;
}

// The rows of the entry removed (a product's own and its branch stock), or -1 when it failed. Each
// statement is logged once it has run, with the rows it removed, in the order it ran.
int SupportManager::deleteOne(Page page, const QString &key)
{
    try {
        switch (page) {
        case Page::Products: {
            // The product and its branch stock go together (one transaction), or neither.
            const ProductStore::Deletion deletion = ProductStore(m_dm.DBSessionRemote).deleteProduct(key);
            logStatement(QStringLiteral("DELETE FROM BRANCHSTOCK WHERE PLU = '%1'").arg(key), deletion.stockRows);
            logStatement(QStringLiteral("DELETE FROM PRODUCTS WHERE PLU = '%1'").arg(key), deletion.productRows);
            // A product whose own row was already gone still had its branch stock removed and
            // committed: it is deleted too.
            return deletion.productRows + deletion.stockRows;
        }
        case Page::Orders: {
            DbQuery orders(m_dm.DBSessionRemote, QStringLiteral("DELETE FROM ORDERS WHERE NO = :NO"));
            orders.bindValue(QStringLiteral("NO"), key);
            orders.exec();
            logStatement(QStringLiteral("DELETE FROM ORDERS WHERE NO = '%1'").arg(key), orders.rowsAffected());
            return orders.rowsAffected();
        }
        case Page::Parameters: {
            DbQuery parameter(m_dm.DBSessionRemote, QStringLiteral("DELETE FROM PARAMETERS WHERE ID = :ID"));
            parameter.bindValue(QStringLiteral("ID"), key.toLongLong());
            parameter.exec();
            logStatement(QStringLiteral("DELETE FROM PARAMETERS WHERE ID = %1").arg(key.toLongLong()),
                         parameter.rowsAffected());
            return parameter.rowsAffected();
        }
        }
    } catch (const std::exception &error) {
        m_dm.LogException(error);
    }
    return -1;
}

void SupportManager::logStatement(const QString &statement, int rows)
{
    m_dm.WriteLog(statement + (rows == 1 ? QStringLiteral(": 1 row deleted") : QStringLiteral(": %1 rows deleted").arg(rows)),
                  true);
}

void SupportManager::logDeletion(const QString &rest)
{
    const QDateTime now = QDateTime::currentDateTime();
    m_dm.WriteLog(Formats::dateText(now.date()) + QStringLiteral(" - ") + Formats::timeText(now.time())
                      + QStringLiteral(" - ") + m_dm.UserName + rest,
                  true);
}
