#pragma once

#include "reports/sales/dayclose/ztakings.h"
#include "reports/shell/printforms.h"

#include <QHash>

// Dayclose's print form (the ReportForm skeleton): A4 landscape, two columns of detail lines,
// the page header and footer on every page; the caption left and the amount right-aligned. A
// cashier or department line prints its count in a column of its own, never cut, and a
// department's category and name each get a share of the name's room.
class TQuickReport1 : public ReportForm
{
public:
    TQuickReport1();

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
    // The cashier and department lines of the run by grid row, handed over with the grid.
    QHash<int, ZTakingsNameLine> NameLines;

    // The detail labels of a name line: the names (a department's category and name) and the count.
    ReportElement *QRLabelName = nullptr;
    ReportElement *QRLabelDepartment = nullptr;
    ReportElement *QRLabelCount = nullptr;

protected:
    bool NeedData() override;

private:
    void fillNameLine(const ZTakingsNameLine *line);
};
