#pragma once

#include "reports/shell/printforms.h"

#include <QStringList>

// Which rows of a result grid are bold on screen and on paper: those whose cell in the column
// holds one of the captions (a header row, "TOTALS:", "OVERALL TOTALS:").
struct BoldRowCaptions
{
    int column = 0;
    QStringList captions;

    bool isBold(const ReportGrid &grid, int row) const { return captions.contains(grid.cell(column, row)); }
};

// The Report1Form print form of the stock reports with eleven grid columns (A4 landscape,
// counter from -1 so the first detail line is grid row 0):
// - page header: the title (Arial, bold), "Start Date:" and "End Date:" with their values in
//   bold where the report has dates, the logo at the top right;
// - detail band: grid columns 0 to 10 left to right at 2, 70, 138, 206, 275, 343, 411, 479,
//   618, 686 and 753 of the old form's 820 pixels (widths 65, column 7 138), bold by caption;
// - page footer: the report's captions each followed by its bold value, below them the print
//   date and time, the title (centred) and the page number.
class ElevenColumnForm : public Report1Form
{
public:
    ElevenColumnForm(const QString &title, const BoldRowCaptions &boldRows, bool dates, const QStringList &footerCaptions);

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
    // The values beside the footer captions, in their order.
    QList<ReportElement *> FooterValues;
    const BoldRowCaptions BoldRows;

    static constexpr int Columns = 11;

protected:
    void BeforePrint() override;
    void FillDetail(int row) override;

private:
    ReportElement *m_footerTitle = nullptr;
};
