#pragma once

#include "common/search/conditionbuilder.h"
#include "office/products/costdial/pricegridmodel.h"

#include <QList>
#include <QStringList>

#include <optional>

class DbSession;

// The prices manager's product search: the products that meet the search dialog's criteria,
// by supplier, brand, description and PLU (empty names first), with their product prices or,
// for a branch, only the products that have a branch stock row there, with that branch's own
// retail price. No row limit.
class PriceSearch
{
public:
    // The statement and its values; branchId set for a branch's prices.
    static SearchFilter query(const SearchCriteria &criteria, std::optional<int> branchId);
    // The rows as the grid holds them. Throws DbError.
    static QList<PriceRow> run(DbSession &session, const SearchCriteria &criteria, std::optional<int> branchId);

    // The branch list: NAME=ID items by name, only branch loBranchId unless it is 0.
    static QStringList branches(DbSession &session, int loBranchId);
};
