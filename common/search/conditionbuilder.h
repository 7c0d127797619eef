#pragma once

#include "common/search/searchcriteria.h"
#include "platform/db/dbparams.h"

#include <QString>

// Conditions to append to a query: text such as " where supplier_name LIKE :S_SUPPLIER_NAME
// ESCAPE '\'" and the values of its parameters. The typed text only ever travels as a value.
struct SearchFilter
{
    QString text;
    DbParams values;

    bool isEmpty() const { return text.isEmpty(); }
};

// Builds the conditions of a search from its criteria, with the joining rule of the build the
// dialog was made for:
// - product build (product searches over all suppliers, and the till): the first condition
//   opens with " where ", the next ones with " and ";
// - purchase-order build: the dialog's query already has its WHERE clause, so every condition
//   opens with " and " (JoinStarted is true from the start);
// - returns build: every condition opens with " and ", whatever JoinStarted says.
// Supplier, SKU, description, category, department and brand match from the start of their
// column; PLU, external barcode and serial number anywhere in it. A criterion counts when it
// holds at least one character (blanks too). "%" and "_" typed by the user match themselves.
// All conditions must hold, except that ticking both order states asks for orders in either.
class ConditionBuilder
{
public:
    enum class Build { PurchaseOrder, Returns, Product };
    enum class Match { StartsWith, Contains };

    explicit ConditionBuilder(Build build);

    Build build() const { return m_build; }

    // " where " the first time, " and " afterwards (always " and " in the returns build).
    QString WhereOrAnd();

    // The order panel's conditions (only with orderPanel: the order and return searches show
    // the panel), then the nine product criteria.
    SearchFilter BuildFilter(const SearchCriteria &criteria, bool orderPanel);
    // The same, starting from the given joining state (the report programs pass it).
    SearchFilter BuildFilter(const SearchCriteria &criteria, bool orderPanel, bool joinStarted);

    // The nine product criteria only.
    SearchFilter ProductFilter(const SearchCriteria &criteria);

    // For a dialog that keeps its joining state between calls: the word or the conditions,
    // with joinStarted read and written back.
    static QString WhereOrAnd(Build build, bool &joinStarted);
    static SearchFilter BuildFilter(Build build, const SearchCriteria &criteria, bool orderPanel, bool &joinStarted);

    // The LIKE pattern for text: escaped, then "%" after it, and before it for contains.
    static QString likePattern(const QString &text, Match match);

    // The joining state; see the class comment.
    bool JoinStarted = false;
    // When set, the product criteria name their columns with it ("PRODUCTS.plu"): a report
    // joins tables that also have PLU, SKU or DESCRIPTION.
    QString ProductTable;

private:
    void addLike(SearchFilter &filter, const QString &column, const QString &text, Match match);
    void addStatus(SearchFilter &filter, const SearchCriteria &criteria);

    Build m_build;
    bool m_qualifyColumns = false;  // while the product criteria are built
};
