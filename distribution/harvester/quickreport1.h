#pragma once

#include "platform/report/bandedreport.h"

#include <QStringList>

namespace Harvester {

// The printed run log: A4 portrait, the title and the column captions "DATE:", "TIME:" and
// "ENTRY:" on every page, one detail line per log line (the entry word-wrapped, its line
// growing with it) and the print time and page number at the foot of each page.
class TQuickReport1 : public BandedReport
{
public:
    TQuickReport1();

    // The log lines as the run writes them: "yyyy-MM-dd HH:mm:ss: text".
    void SetLog(const QStringList &lines);

    ReportElement *QRLabelTitle = nullptr;
    ReportElement *QRLabelDate = nullptr;
    ReportElement *QRLabelTime = nullptr;
    ReportElement *QRLabelID = nullptr;

private:
    QStringList m_lines;
    int m_row = -1;
};

} // namespace Harvester
