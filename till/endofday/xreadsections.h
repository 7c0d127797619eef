#pragma once

#include "common/takings/takingsfigures.h"
#include "till/endofday/reportrows.h"
#include "till/foundation/xzswitches.h"

class DbQuery;

// The sections of the X read, built from the sale lines of the current period
// (TRANSACTIONSZREAD) with STAFF for cashier names and the PARAMETERS departments. Up to 21
// sections in six groups, each group switched by XZSwitches. The Z read builds the same grid
// start (an empty first row) without any group switched on.
//
// The report starts with one empty row; each section (the totals block counting as one)
// writes its rows and is followed by one empty row. A list section is its title, its item
// rows and "TOTALS:" with the sum of its values. Money is summed exactly and shown "0.00".
//
// Each section is one query run through runQuery, which raises on a failure (the caller has
// already logged and shown it): building then stops.
class XReadSections
{
public:
    XReadSections(const TakingsQueryRunner &runQuery, DbQuery &query);

    ReportRows Build(const XZSwitches &switches);

private:
    struct Section;
    void cashierSections();
    void departmentSections();
    void giftVouchersSold();
    void productSections();
    void totals();
    void vatReport();
    void listSection(const Section &section);
    void add(const QString &label, const QString &value = QString());

    TakingsQueryRunner m_runQuery;
    DbQuery &m_query;
    ReportRows m_rows;
};
