#pragma once

#include <QString>
#include <optional>

class TDMHWS;
namespace Till { class TDMDB; class TFormAdvancedSearch; class TFormSearchResults; }

// The till's product look-up by criteria: the search dialog (opened with a PLU criterion),
// the query over the local PRODUCTS, and the results to pick one from. It answers with the
// PLU picked; the sale screen then enters it as if it had been keyed.
class TillProductSearch
{
public:
    TillProductSearch(TDMHWS &hws, Till::TDMDB &db, Till::TFormAdvancedSearch &search,
                      Till::TFormSearchResults &results);

    // Needs the right "Find Item" (a refusal is shown). Nothing when the cashier gave up, or
    // when nothing was found ("Unable to find any Items!" shown).
    std::optional<QString> FindItem(const QString &pluCriterion, const QString &imagesPath);

private:
    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    Till::TFormAdvancedSearch &m_search;
    Till::TFormSearchResults &m_results;
};
