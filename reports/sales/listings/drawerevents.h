#pragma once

#include "core/money.h"
#include "reports/sales/listings/listingparts.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QStringList>

#include <optional>

class DbQuery;

// What one of the drawer-event listings (Cashoutview, Draweropenview) is: its titles, the event
// type it lists, its grid and its print footer.
struct DrawerEventProgram
{
    QString title;       // on screen
    QString printTitle;  // on paper
    QString eventType;   // OPENTILL.TYPE
    QList<ListingColumn> columns;
    int columnWidth;
    bool withAmount;     // the amount column and its total
    QStringList footerCaptions;

    static const DrawerEventProgram &Payouts();  // Cashoutview
    static const DrawerEventProgram &NoSales();  // Draweropenview
};

struct DrawerEventFilter
{
    QDate start;
    QDate end;
    std::optional<int> staff;
    bool descending = false;
};

// Runs a drawer-event listing's query and writes its grid: row 0 the headers, one row per event
// of a member of staff in query order. Pay-outs are stored negative and shown (and totalled)
// positive.
class DrawerEvents
{
public:
    DrawerEvents(const DrawerEventProgram &program, ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    QString Sql(const DrawerEventFilter &filter) const;
    DbParams Params(const DrawerEventFilter &filter) const;

    void InitReportGrid(int rows = 0);
    // False when no event matched (the grid is then left as it was).
    bool Run(const DrawerEventFilter &filter);
    int Events() const { return m_events; }
    // The amounts as shown: the negated stored total.
    Money TotalAmount() const { return m_total; }

private:
    const DrawerEventProgram &m_program;
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    int m_events = 0;
    Money m_total;
};
