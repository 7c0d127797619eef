#pragma once

#include "reports/shell/printforms.h"

namespace Restockadvisor {

// Restockadvisor's print form (the Report1Form skeleton, counter from -1: every grid row from
// row 0 prints): A4 landscape, "SUPPLIER:" and "ORDER TO:" in the header, nine centred cells a
// line, caption and total lines bold, "Overall Totals:" in the footer.
class TForm2 : public Report1Form
{
public:
    TForm2();

    ReportElement *QRLabelSupplier = nullptr;
    ReportElement *QRLabelOrderTo = nullptr;
    ReportElement *QRLabelOverallTotal = nullptr;
    ReportElement *QRLabelFooterTitle = nullptr;
    QString SupplierText;
    QString OrderToText;
    QString OverallTotalText;

protected:
    void BeforePrint() override;
    void FillDetail(int row) override;
};

} // namespace Restockadvisor
