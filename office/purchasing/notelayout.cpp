#include "office/purchasing/notelayout.h"

#include <QDate>

namespace {

const QString Arial = QStringLiteral("Arial");
const double pageWidthMm = 297;  // landscape A4
const double gapMm = 2;

// The height of one text line of that size, in millimetres.
double lineMm(double points)
{
    return points * 0.3528 * 1.25 + 1;
}

ReportElement *text(ReportBand &band, const QRectF &rect, const QString &value, double points, bool bold,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    ReportElement *label = band.addLabel(rect, value, align);
    label->setFont(Arial, points, bold);
    return label;
}

// Places the fields row by row across the document's slots from top; returns the bottom.
double addFields(ReportBand &band, const NoteDocument &document, const QList<NoteFieldRow> &rows, double top,
                 double width, int firstSlot = 0)
{
    const double slot = width / document.slotCount;
    const double line = lineMm(qMax(document.fonts.caption, document.fonts.value));
    const Qt::Alignment captionAlign = (document.captionsRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    for (const NoteFieldRow &row : rows) {
        int at = firstSlot;
        int lines = 1;
        for (const NoteField &field : row) {
            const double left = at * slot;
            const double valueLeft = left + document.captionMm + gapMm;
            text(band, {left, top, document.captionMm, line}, field.caption, document.fonts.caption, true, captionAlign);
            ReportElement *value = text(band, {valueLeft, top, left + field.span * slot - valueLeft - 1, line * field.lines},
                                        field.text, document.fonts.value, false);
            // A value stays in its box: one line cut with "…", more lines wrapped and only
            // those that fit shown.
            value->setWordWrap(field.lines > 1);
            value->setClipped(field.lines > 1);
            value->setElides(field.lines == 1);
            at += field.span;
            lines = qMax(lines, field.lines);
        }
        top += line * lines;
    }
    return top;
}

} // namespace

QString NoteLayout::dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void NoteLayout::apply(BandedReport &report, const NoteDocument &document)
{
    report.setTitle(document.title);
    report.pageSetup().orientation = QPageLayout::Landscape;
    report.pageSetup().marginsMm = document.marginsMm;
    const double width = pageWidthMm - document.marginsMm.left() - document.marginsMm.right();
    const NoteFonts &fonts = document.fonts;

    // Page header: title, totals beside it, logo at the right, fields, the table's captions.
    ReportBand &header = report.band(BandKind::PageHeader);
    const double titleHeight = lineMm(fonts.title);
    const double slot = width / document.slotCount;
    text(header, {0, 0, document.titleSlots * slot, titleHeight}, document.title, fonts.title, true);
    addFields(header, document, {document.totals}, (titleHeight - lineMm(fonts.value)) / 2, width, document.titleSlots);
    if (!document.logoMm.isEmpty())
        header.addImage({width - document.logoMm.width(), 0, document.logoMm.width(), document.logoMm.height()},
                        document.logo);
    double top = qMax(titleHeight, document.logoMm.height()) + gapMm;
    if (!document.fields.isEmpty())
        top = addFields(header, document, document.fields, top, width) + gapMm;

    ReportBand &detail = report.band(BandKind::Detail);
    const double cellLine = lineMm(fonts.cell);
    detail.setHeight(cellLine + 0.5);
    const double box = qMin(4.0, cellLine - 0.5);
    const double captionLine = lineMm(fonts.columnCaption);
    QHash<int, ReportElement *> cells;
    double left = 0;
    int cell = 0;
    for (const NoteColumn &column : document.columns) {
        const Qt::Alignment align = (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        // A right-aligned column keeps a gap to the column after it.
        const double textWidth = column.widthMm - (column.right ? gapMm : 1);
        text(header, {left, top, textWidth, captionLine}, column.caption, fonts.columnCaption, true, align);
        if (column.box) {
            const double x = left + gapMm;
            const double y = (cellLine + 0.5 - box) / 2;
            detail.addLine({x, y, box, 0});
            detail.addLine({x, y + box, box, 0});
            detail.addLine({x, y, 0, box});
            detail.addLine({x + box, y, 0, box});
        } else {
            ReportElement *value = text(detail, {left, 0.5, textWidth, cellLine}, QString(), fonts.cell, false, align);
            value->setElides(true);
            cells.insert(cell++, value);
        }
        left += column.widthMm;
    }
    top += captionLine;
    header.addLine({0, top, width, 0});
    header.setHeight(top + 0.5);
    report.feedTable(document.rows, cells);

    // Page footer: print time, signing fields, page number; the company's details below.
    ReportBand &footer = report.band(BandKind::PageFooter);
    const double footerLine = lineMm(qMax(fonts.footer, fonts.caption));
    footer.addLine({0, 0.5, width, 0});
    const double row = 2;
    const double ends = 45;
    footer.addPrintDateTime({0, row, ends, footerLine}, QStringLiteral("dd/MM/yyyy hh:mm:ss"))->setFont(Arial, fonts.footer);
    ReportElement *page = footer.addPageNumber({width - ends, row, ends, footerLine}, QStringLiteral("Page %1 of %2"));
    page->setFont(Arial, fonts.footer);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (document.signing) {
        const QString signing[] = {QStringLiteral("Authorised By:"), QStringLiteral("Print Name:"), QStringLiteral("Date:")};
        const double each = (width - 2 * ends) / 3;
        for (int i = 0; i < 3; ++i) {
            const double at = ends + i * each;
            text(footer, {at, row, document.captionMm, footerLine}, signing[i], fonts.caption, true);
            footer.addLine({at + document.captionMm + 1, row + footerLine - 0.5, each - document.captionMm - 4, 0});
        }
    }
    const double bottom = addFields(footer, document, document.company, row + footerLine + gapMm, width);
    footer.setHeight(bottom + 0.5);
}
