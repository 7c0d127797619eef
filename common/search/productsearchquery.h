#pragma once

#include "common/search/conditionbuilder.h"

// The complete product query of the back-office search dialog: the product columns the
// results grid shows, from PRODUCTS, the criteria's conditions, in supplier name and
// description order (PLU last, so that equal rows always come in the same order).
// - Product build: every product that meets the criteria.
// - Purchase-order and returns builds: only the products of the supplier whose PARAMETERS ID
//   is supplierId (text as the dialogs hold it; text that is no number finds nothing).
// The order panel never adds conditions here: PRODUCTS has none of its columns.
class ProductSearchQuery
{
public:
    static SearchFilter forBackOffice(ConditionBuilder::Build build, const SearchCriteria &criteria,
                                      const QString &supplierId);

    // "ORDER BY ..." shared by the product searches; empty names sort first on both databases.
    static QString productOrder();
};
