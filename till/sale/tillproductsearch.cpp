#include "till/sale/tillproductsearch.h"

#include "common/dialogs/waitclass.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/sale/formadvancedsearch.h"
#include "till/sale/formsearchresults.h"
#include "till/sale/moneytext.h"

#include <QLineEdit>

TillProductSearch::TillProductSearch(TDMHWS &hws, Till::TDMDB &db, Till::TFormAdvancedSearch &search,
                                     Till::TFormSearchResults &results)
    : m_hws(hws)
    , m_db(db)
    , m_search(search)
    , m_results(results)
{
}

std::optional<QString> TillProductSearch::FindItem(const QString &pluCriterion, const QString &imagesPath)
{
    if (!m_db.CheckSecurity(QStringLiteral("Find Item"), true))
        return std::nullopt;

    m_search.ClearOnShow = true;
    m_search.ClearPLUOnShow = false;
    m_search.SetPLUCriterion(pluCriterion);
    Dialogs::exec(m_search);
    if (!m_search.Confirmed)
        return std::nullopt;

    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    const SearchFilter search = m_search.GetSQL();
    DbQuery &query = m_db.DBQueryLocal1;
    if (!m_db.RunQuery(search.text, search.values, query) || query.eof()) {
        wait.Close();
        m_hws.ShowMsg(QStringLiteral("Unable to find any Items!"), QStringLiteral("Message"));
        return std::nullopt;
    }

    m_results.InitGrid();
    m_results.SetRowCount(query.recordCount() + 1);
    int row = 1;
    for (query.first(); !query.eof(); query.next(), ++row) {
        m_results.SetCell(1, row, query.text(QStringLiteral("PLU")));
        m_results.SetCell(2, row, query.text(QStringLiteral("SUPPLIER_NAME")));
        m_results.SetCell(3, row, query.text(QStringLiteral("DESCRIPTION")));
        m_results.SetCell(4, row, query.text(QStringLiteral("CATEGORY_NAME")));
        m_results.SetCell(5, row, query.text(QStringLiteral("DEPARTMENT_NAME")));
        m_results.SetCell(6, row, query.text(QStringLiteral("BRANDLABEL_NAME")));
        m_results.SetCell(7, row, MoneyText::amount(query.money(QStringLiteral("RETAIL_PRICE"))));
    }
    m_results.SelectRow(1);
    wait.Close();
    m_results.ImagesPath = imagesPath;
    // The count of products listed (the grid's header row is no product).
    m_results.SetFoundCount(QString::number(query.recordCount()));
    if (Dialogs::exec(m_results) != QDialog::Accepted)
        return std::nullopt;
    return m_results.Cell(1, m_results.SelectedRow());
}
