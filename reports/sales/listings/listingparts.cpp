/*
 * Turns query rows into grid text, lays out the listing grids and puts a finished grid on
 * landscape paper. One list of ListingColumn drives both headers and cells, so the two can't get
 * out of step. ListingPrintForm creates its labels once and places them at each print from the
 * grid's current widths, while GridPrintForm fixes its columns when it is built. PrintListing ties
 * a run together: grid and title first, then totals and dates, then the preview.
 */
#include "reports/sales/listings/listingparts.h"

#include "core/formats.h"
#include "office/framework/dmdb.h"
#include "platform/db/dbquery.h"
#include "reports/shell/reportgrid.h"

#include <QLabel>
#include <QLocale>

#include <algorithm>

namespace {

// Millimetres between the margins: 297 less 10 on either side leaves 277.
constexpr double PageWidth = 297 - 2 * 10;

} // namespace

QString ListingCellText(const DbFields &row, const ListingColumn &column)
{
    switch (column.kind) {
    case CellKind::Date:
        return QLocale().toString(row.date(column.field), QLocale::ShortFormat);
    case CellKind::Time:
        return row.time(column.field).toString(QStringLiteral("HH:mm:ss"));
    case CellKind::Integer:
        // A null number is left blank, so it can't be taken for a real 0.
        return row.isNull(column.field) ? QString() : QString::number(row.integer(column.field));
    case CellKind::Money:
        return Formats::fixed2(row.money(column.field));
    case CellKind::NegatedMoney:
        return Formats::fixed2(-row.money(column.field));
    case CellKind::StaffName:
        return row.text(QStringLiteral("SURNAME")) + QStringLiteral(", ") + row.text(QStringLiteral("FIRST_NAME"));
    case CellKind::Text:
        break;
    }
    return row.text(column.field);
}

void InitListingGrid(ReportGrid &grid, const QList<ListingColumn> &columns, int columnCount, int defaultWidth, int rows)
{
    // Cut down to the header row and cleared before anything is written, so no text of an earlier
    // run is left behind.
    grid.setColCount(columnCount);
    grid.setRowCount(1);
    grid.clearCells();
    for (int column = 0; column < columnCount; ++column)
        grid.setColumnWidth(column, defaultWidth);
    // columnCount may be larger than the list; the extra columns then keep the default width and
    // an empty header. A column's own width counts only when above 0.
    for (int column = 0; column < columns.size(); ++column) {
        grid.setCell(column, 0, columns[column].header);
        if (columns[column].width > 0)
            grid.setColumnWidth(column, columns[column].width);
    }
    grid.setRowCount(rows + 1);
}

bool FillListingGrid(ReportGrid &grid, DbQuery &query, const QList<ListingColumn> &columns, int columnCount,
                     int defaultWidth, const std::function<void()> &eachRow)
{
    // Tested before the grid is touched, which is what keeps the previous listing on screen when
    // nothing matches.
    if (query.isEmpty())
        return false;
    // The rows are made once from recordCount, so it has to be the full number of records and not
    // just those fetched so far.
    InitListingGrid(grid, columns, columnCount, defaultWidth, query.recordCount());
    for (int row = 1; !query.eof(); query.next(), ++row) {
        for (int column = 0; column < columns.size(); ++column)
            grid.setCell(column, row, ListingCellText(query, columns[column]));
        // Called before the query moves on, so the callback can read further fields of this row.
        // It must hold a function, as calling an empty std::function throws.
        eachRow();
    }
    return true;
}

ListingPrintForm::ListingPrintForm(const QList<PrintSlot> &printSlots, const QStringList &footerCaptions, bool columnCaptions)
    : m_printSlots(printSlots)
{
    pageSetup().orientation = QPageLayout::Landscape;

    ReportBand &header = band(BandKind::PageHeader);
    // Column captions need a taller band; the rule under it is drawn 1 mm above the bottom in both
    // cases, at 29 or 21.
    header.setHeight(columnCaptions ? 30 : 22);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 180, 9), 16, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 17));
    AddPrintLabel(header, QRectF(0, 11, 22, 5), 9, true, QStringLiteral("Start Date:"));
    QRLabelStartDate = AddPrintLabel(header, QRectF(22, 11, 30, 5), 9);
    AddPrintLabel(header, QRectF(55, 11, 20, 5), 9, true, QStringLiteral("End Date:"));
    QRLabelEndDate = AddPrintLabel(header, QRectF(75, 11, 30, 5), 9);

    // Placed across the page at each print, when the grid's column widths are known.
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.4);
    for (const PrintSlot &slot : printSlots) {
        if (columnCaptions) {
            m_slotHeaders << AddPrintLabel(header, QRectF(), 7, true, QString(), slot.alignment | Qt::AlignTop);
            m_slotHeaders.last()->setElides(true);
        }
        ReportElement *cell = AddPrintLabel(detail, QRectF(), 7, false, QString(), slot.detailAlignment | Qt::AlignTop);
        cell->setElides(true);
        // One cell per slot, empty slots included, so the index in m_printSlots also finds the
        // cell and, if there are any, the header.
        m_slotCells << cell;
        if (slot.column >= 0)
            DetailLabels.insert(slot.column, cell);
    }
    header.addLine(QRectF(0, columnCaptions ? 29 : 21, PageWidth, 0));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(14);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    // Four totals fit side by side: each gets 69.25 mm, 28 for the caption and 39.25 for the
    // value. A fifth would start at 277, off the page.
    const double step = PageWidth / 4;
    for (int index = 0; index < footerCaptions.size(); ++index) {
        AddPrintLabel(footer, QRectF(index * step, 3, 28, 5), 9, true, footerCaptions[index]);
        FooterValues << AddPrintLabel(footer, QRectF(index * step + 28, 3, step - 30, 5), 9);
        FooterValues.last()->setElides(true);
    }
    m_footerTitle = AddPrintFooterLine(footer, 9, PageWidth);
}

QList<double> ListingPrintForm::SlotWidths(const QList<PrintSlot> &printSlots, const ReportGrid *grid)
{
    // A slot takes the share of the page its grid column takes of the screen's grid, so the
    // description gets room and the till number little; an empty slot takes none.
    QList<double> pixels;
    double allPixels = 0;
    for (const PrintSlot &slot : printSlots) {
        // A column the grid doesn't have is treated like an empty slot, so its width is never
        // asked for.
        const bool shown = grid && slot.column >= 0 && slot.column < grid->colCount();
        pixels << (shown ? grid->columnWidth(slot.column) : 0);
        allPixels += pixels.last();
    }
    QList<double> widths;
    // Columns of 100 and 300 pixels get 69.25 and 207.75 mm. Without a grid, or with no width at
    // all, the slots share the page equally, which also avoids dividing by zero.
    for (double each : std::as_const(pixels))
        widths << (allPixels > 0 ? PageWidth * each / allPixels : PageWidth / printSlots.size());
    return widths;
}

void ListingPrintForm::BeforePrint()
{
    ReportForm::BeforePrint();
    m_footerTitle->setText(title());
    const QList<double> widths = SlotWidths(m_printSlots, Grid);
    double left = 0;
    for (int slot = 0; slot < m_printSlots.size(); ++slot) {
        // Half a millimetre either side keeps neighbouring texts apart.
        const double inner = std::max(0.0, widths[slot] - 1);
        m_slotCells[slot]->setRect(QRectF(left + 0.5, 0.2, inner, 4.2));
        if (!m_slotHeaders.isEmpty()) {
            const int column = m_printSlots[slot].column;
            m_slotHeaders[slot]->setRect(QRectF(left + 0.5, 23, inner, 4.4));
            m_slotHeaders[slot]->setText(column >= 0 && Grid ? Grid->cell(column, 0) : QString());
        }
        // Moves on by the full width, not the inner one, so the slots together fill the page
        // exactly.
        left += widths[slot];
    }
}

namespace {

// Screen pixels of the old forms to millimetres of the page.
constexpr double MmPerPixel = 0.3;

} // namespace

GridPrintForm::GridPrintForm(const QList<int> &columnPixels, bool frameLines)
{
    pageSetup().orientation = QPageLayout::Landscape;
    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(30);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 200, 11), 24, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 17));
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.6);
    double left = 0;
    for (int column = 0; column < columnPixels.size(); ++column) {
        // 100 pixels make 30 mm. Nothing is scaled to fit, so columns of more than about 923
        // pixels together run past the 277 mm.
        const double width = columnPixels[column] * MmPerPixel;
        HeaderLabels << AddPrintLabel(header, QRectF(left, 24, width, 5), 9, true, QString(), Qt::AlignHCenter | Qt::AlignTop);
        // The captions are the program's own words ("Wednesday:" fills its column): kept whole.
        HeaderLabels.last()->setElides(false);
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(left, 0.3, width, 4.2), 8, false, QString(),
                                                   Qt::AlignHCenter | Qt::AlignTop));
        if (frameLines)
            detail.addLine(QRectF(left, 0, 0, 4.6));
        left += width;
    }
    // Drawn after the loop because left is then the width of all the columns.
    header.addLine(QRectF(0, 29.5, left, 0));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    m_footerTitle = AddPrintFooterLine(footer, 3, PageWidth);
}

ReportElement *GridPrintForm::AddHeaderLabel(int leftPixels, int widthPixels, const QString &text)
{
    // Uses the columns' scale, so pixel positions line up with them, and sits between the title,
    // which ends at 11 mm, and the captions at 24.
    return AddPrintLabel(band(BandKind::PageHeader), QRectF(leftPixels * MmPerPixel, 13, widthPixels * MmPerPixel, 7), 16,
                          true, text);
}

void GridPrintForm::BeforePrint()
{
    ReportForm::BeforePrint();
    // Read at print time, as the title may be set after construction.
    m_footerTitle->setText(title());
}

void PrintListing(ListingPrintForm &form, const ReportGrid *grid, const QString &title, const QList<QLabel *> &totals,
                  const QDate &start, const QDate &end, QWidget *parent)
{
    // The grid and title have to be in place before the preview, since BeforePrint takes widths
    // and captions from that grid.
    HandOverRun(form, grid, title);
    // The form needs at least as many footer captions as there are totals. The texts come from the
    // screen's own labels, so paper and screen show the same figures.
    for (int index = 0; index < totals.size(); ++index)
        form.FooterValues[index]->setText(totals[index]->text());
    form.QRLabelStartDate->setText(QLocale().toString(start, QLocale::ShortFormat));
    form.QRLabelEndDate->setText(QLocale().toString(end, QLocale::ShortFormat));
    form.Preview(parent);
}
