/*
 * Lays out the till audit on landscape paper and copies the grid into it, one row per detail band.
 * The constructor places the labels once; BeforePrint then sets the row counter, and each NeedData
 * call refills the same labels until the grid runs out. Grid must be set before printing starts,
 * since NeedData reads its cells directly.
 */
#include "reports/sales/drawercheck/formrep.h"

#include "reports/sales/drawercheck/tillaudit.h"

namespace {

// A4 landscape is 297 mm wide, less 10 on each side: 277.
constexpr double PageWidth = 297 - 2 * 10;
constexpr double AmountsLeft = 70;
// (277 - 70) / 13 gives about 15.9 per amount column; the labels are 1 narrower, which leaves a
// gap between right-aligned figures.
constexpr double AmountWidth = (PageWidth - AmountsLeft) / 13;


} // namespace

TFormRep::TFormRep()
{
    setTitle(QStringLiteral("Till Audit"));
    pageSetup().orientation = QPageLayout::Landscape;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(24);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 150, 8), 14, true);
    QRLabelHeader = AddPrintLabel(header, QRectF(0, 8, 200, 6), 10);
    ReportElement *printed = header.addPrintDateTime(QRectF(PageWidth - 60, 0, 60, 5));
    printed->setFont(QStringLiteral("Arial"), 8);
    printed->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const QList<QPair<double, const char *>> leftCaptions = {{0, "Till"}, {9, "Date"}, {28, "St"}, {36, "Trans No/PLU"}, {61, "Qty"}};
    for (const auto &[x, caption] : leftCaptions)
        AddPrintLabel(header, QRectF(x, 17, 25, 5), 7, true, QString::fromLatin1(caption));
    const QStringList amountCaptions = {"Retail P", "Sold P", "Discount", "Total P", "Cash",    "Cheque", "Card",
                                        "C Note",   "Gift V", "Account",  "Layover", "Change", "Total"};
    for (int index = 0; index < amountCaptions.size(); ++index)
        AddPrintLabel(header, QRectF(AmountsLeft + index * AmountWidth, 17, AmountWidth - 1, 5), 7, true, amountCaptions[index],
              Qt::AlignRight | Qt::AlignTop);

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(8);
    detail.addLine(QRectF(0, 0.2, PageWidth, 0));
    QRLabelPos = AddPrintLabel(detail, QRectF(0, 0.6, 8, 3.6), 7);
    QRLabelDate = AddPrintLabel(detail, QRectF(9, 0.6, 18, 7.2), 7);
    // Date and time share this label, which spans both text lines so the time can wrap under the
    // date.
    QRLabelDate->setWordWrap(true);
    QRLabelStaff = AddPrintLabel(detail, QRectF(28, 0.6, 7, 3.6), 7);
    QRLabelTrans = AddPrintLabel(detail, QRectF(36, 0.6, 25, 3.6), 7);
    QRLabelQty = AddPrintLabel(detail, QRectF(61, 0.6, 8, 3.6), 7);
    for (int index = 0; index < 13; ++index)
        AmountLabels << AddPrintLabel(detail, QRectF(AmountsLeft + index * AmountWidth, 0.6, AmountWidth - 1, 3.6), 7, false,
                              QString(), Qt::AlignRight | Qt::AlignTop);
    // The second line starts at 4.2, where the first ends (0.6 + 3.6), and ends at 7.8, within the
    // band height of 8.
    QRLabelBranch = AddPrintLabel(detail, QRectF(0, 4.2, 8, 3.6), 7);
    QRLabelPLU = AddPrintLabel(detail, QRectF(36, 4.2, 25, 3.6), 7);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(8);
    AddPrintLabel(footer, QRectF(0, 2, 120, 5), 8, false, QStringLiteral("quorlan confidential - please recycle"));
    footer.addPageNumber(QRectF(PageWidth - 40, 2, 40, 5), QStringLiteral("Page %1"))->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void TFormRep::BeforePrint()
{
    // Row 0 holds the grid's captions, which the page header prints itself.
    RowCounter = 1;
    if (QRLabelTitle)
        QRLabelTitle->setText(title());
}

bool TFormRep::NeedData()
{
    // With 6 grid rows, the calls deliver rows 1 to 5 and the sixth returns false to end the
    // report.
    const int row = RowCounter++;
    if (row >= gridRowCount())
        return false;
    QRLabelPos->setText(Grid->cell(TillAudit::Till, row));
    QRLabelDate->setText((Grid->cell(TillAudit::Date, row) + QLatin1Char(' ') + Grid->cell(TillAudit::Time, row)).trimmed());
    QRLabelStaff->setText(Grid->cell(TillAudit::Staff, row));
    QRLabelTrans->setText(Grid->cell(TillAudit::Trans, row));
    QRLabelQty->setText(Grid->cell(TillAudit::Qty, row));
    // Relies on Retail to Total being consecutive grid columns: index 0 is Retail, 12 is Total.
    for (int index = 0; index < AmountLabels.size(); ++index)
        AmountLabels[index]->setText(Grid->cell(TillAudit::Retail + index, row));
    QRLabelBranch->setText(Grid->cell(TillAudit::Branch, row));
    QRLabelPLU->setText(Grid->cell(TillAudit::Plu, row));
    return true;
}
