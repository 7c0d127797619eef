/*
 * Lays out a landscape print form with eleven columns for reports that differ only in title, bold
 * rows, date line and footer captions. The constructor builds the bands once; for each row
 * FillDetail copies the grid cells into the same labels, sets their weight and trims them to their
 * width. The footer values are created empty, for the owner to fill.
 */
#include "reports/shell/elevencolumnform.h"

namespace {

constexpr double PageWidth = 297 - 2 * 10;
// The old form's pixels to millimetres of the page.
constexpr double Scale = PageWidth / 820;
// Left edges in 820ths of the width. The wider gap after 479 is why column 7 gets a label of 138
// units and the others 65.
constexpr int Places[ElevenColumnForm::Columns] = {2, 70, 138, 206, 275, 343, 411, 479, 618, 686, 753};

} // namespace

ElevenColumnForm::ElevenColumnForm(const QString &title, const BoldRowCaptions &boldRows, bool dates,
                                   const QStringList &footerCaptions)
    : BoldRows(boldRows)
{
    setTitle(title);
    pageSetup().orientation = QPageLayout::Landscape;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(dates ? 22 : 16);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 200, 10), 24, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 50, 0, 50, 15));
    // The date labels are assigned only in this branch, so code that fills them must know the form
    // was built with dates.
    if (dates) {
        AddPrintLabel(header, QRectF(0, 12, 22, 5), 9, false, QStringLiteral("Start Date:"));
        QRLabelStartDate = AddPrintLabel(header, QRectF(22, 12, 30, 5), 9, true);
        AddPrintLabel(header, QRectF(55, 12, 20, 5), 9, false, QStringLiteral("End Date:"));
        QRLabelEndDate = AddPrintLabel(header, QRectF(75, 12, 30, 5), 9, true);
    }
    header.addLine(QRectF(0, header.height() - 1.5, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.2);
    for (int column = 0; column < Columns; ++column)
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(Places[column] * Scale, 0.3,
                                                                  (column == 7 ? 138 : 65) * Scale, 3.8), 6));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(15);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    // Counts at least three places, so one or two captions take 92.3 mm each instead of spreading
    // across the page, and an empty list does not divide by zero.
    const double step = PageWidth / qMax<qsizetype>(footerCaptions.size(), 3);
    for (int index = 0; index < footerCaptions.size(); ++index) {
        AddPrintLabel(footer, QRectF(index * step, 3, 27, 5), 8, false, footerCaptions[index]);
        // Values are appended in caption order, so an index into FooterValues is the caption's
        // index.
        FooterValues << AddPrintLabel(footer, QRectF(index * step + 27, 3, step - 28, 5), 8, true);
    }
    m_footerTitle = AddPrintFooterLine(footer, 9.5, PageWidth);
}

void ElevenColumnForm::BeforePrint()
{
    Report1Form::BeforePrint();
    m_footerTitle->setText(title());
}

void ElevenColumnForm::FillDetail(int row)
{
    copyRow(row);
    const bool bold = BoldRows.isBold(*Grid, row);
    for (ReportElement *label : std::as_const(DetailLabels)) {
        // The weight is set before the text is fitted, because bold text runs wider and would be
        // measured too short otherwise.
        SetLabelBold(label, bold);
        // A long description stops at its column instead of running into the next.
        FitLabelText(label);
    }
}
