/*
 * Runs a report's data lines through its bands and turns their visible elements into items at
 * fixed places on pages. step() drives the run and hands group, detail and summary bands to
 * place(), which goes on to placeBand() or, for columns filled row by row, placeAcross(); both
 * draw through emitBand(). When room runs out they reach newPage(), which closes the open page
 * with finishPage() and sets the fixed bands of the next. All of them share m_position, the place
 * reached, and m_page, the items so far, so a band must be emitted before y is moved past it.
 */
#include "platform/report/reportlayouter.h"

#include "platform/report/bandedreport.h"
#include "platform/report/reportfonts.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// Tolerance in millimetres for sums of heights: without it a block that fills the room exactly
// could be sent to the next page by a rounding error.
constexpr double Epsilon = 0.001;

// Returns at least one line, even for an empty text, because keepWholeLines() and placeBand() take
// the first line without asking. Heights are converted from dots to millimetres.
QList<TextLine> breakLines(const ReportElement &label, double widthMm)
{
    if (ReportFonts::isSingleLine(label.text(), label.wordWrap())) {
        QString text = label.text();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return {{text, ReportFonts::cachedDotFont(label.font()).metrics.height() / ReportFonts::DotsPerMm}};
    }
    QTextLayout layout;
    ReportFonts::layoutText(layout, label.text(), label.font(), widthMm * ReportFonts::DotsPerMm, label.wordWrap(),
                            label.alignment());
    const QString text = layout.text();
    QList<TextLine> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The line's length takes in the separator that ended it and the blanks at a wrap. They
        // are cut off so that joined() does not add a second break.
        QString part = text.mid(line.textStart(), line.textLength());
        while (part.endsWith(QChar::LineSeparator) || part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        lines.append({part, line.height() / ReportFonts::DotsPerMm});
    }
    if (lines.isEmpty())
        lines.append({QString(), ReportFonts::cachedDotFont(label.font()).metrics.height() / ReportFonts::DotsPerMm});
    return lines;
}

double heightOf(const QList<TextLine> &lines)
{
    double height = 0;
    for (const TextLine &line : lines)
        height += line.heightMm;
    return height;
}

QString joined(const QList<TextLine> &lines)
{
    QStringList parts;
    for (const TextLine &line : lines)
        parts << line.text;
    return parts.join(QLatin1Char('\n'));
}

// A clipped label of several lines shows the lines that fit its box whole, never the top of
// the next one (at least its first line, cut at the box).
void keepWholeLines(ReportItem &item, const ReportElement &label)
{
    const QList<TextLine> lines = breakLines(label, label.rect().width());
    if (heightOf(lines) <= label.rect().height() + Epsilon)
        return;
    QList<TextLine> kept{lines.first()};
    double height = lines.first().heightMm;
    // With lines of 5 mm in a box of 12 mm, the second line makes 10 and stays, while the third
    // would make 15 and is left out.
    for (int i = 1; i < lines.size() && height + lines[i].heightMm <= label.rect().height() + Epsilon; ++i) {
        height += lines[i].heightMm;
        kept.append(lines[i]);
    }
    item.text = joined(kept);
}

bool isPageFurniture(BandKind kind)
{
    return kind == BandKind::PageHeader || kind == BandKind::PageFooter;
}

} // namespace

// Keeps a reference to the report, which must outlive the layouter. The page measures are read
// once here, so later changes to the page setup's margins or columns do not reach this run.
ReportLayouter::ReportLayouter(BandedReport &report, const QDateTime &printTime, PageSink sink)
    : m_report(report), m_sink(std::move(sink)), m_printTime(printTime), m_pageLayout(report.pageLayout())
{
    const ReportPageSetup &setup = report.pageSetup();
    m_paper = ReportPainter::paperSizeMm(m_pageLayout);
    m_margins = setup.marginsMm;
    m_columns = std::max(1, setup.columns);
    m_spacing = setup.columnSpacingMm;
    m_fullWidth = m_paper.width() - m_margins.left() - m_margins.right();
    // A width set in the form wins; otherwise the columns share what the gaps leave. On 210 mm
    // paper with side margins of 10 and two columns 6 apart, each gets (190 - 6) / 2 = 92 mm.
    // m_columns is at least 1, so the division is sound.
    m_columnWidth = setup.columnWidthMm > 0 ? setup.columnWidthMm : (m_fullWidth - m_spacing * (m_columns - 1)) / m_columns;
    m_acrossThenDown = setup.acrossThenDown;
}

// The first call only starts the data and opens page 0; the following calls place one line each.
// The call that finds no more lines closes the group, places the summary, finishes the page and
// still returns true. A report without lines thus gives a page with its title and summary, where
// those bands are visible.
bool ReportLayouter::step()
{
    if (m_position.ended)
        return false;
    m_report.markDataUser(this);
    if (!m_position.started) {
        m_report.startData();
        m_position.started = true;
        newPage();
        return true;
    }
    if (m_report.nextLine()) {
        if (m_report.hasGroupKey()) {
            const QString key = m_report.lineGroupKey();
            // Keys A, A, B give header, detail, detail, footer, header, detail. The first line has
            // no group to close, and an old group's footer is placed after the report has moved on
            // to the new line.
            if (!m_position.inGroup || key != m_position.groupKey) {
                if (m_position.inGroup)
                    place(BandKind::GroupFooter);
                place(BandKind::GroupHeader);
                m_position.inGroup = true;
                m_position.groupKey = key;
            }
        }
        place(BandKind::Detail);
        return true;
    }
    if (m_position.inGroup)
        place(BandKind::GroupFooter);
    place(BandKind::Summary);
    if (m_position.open)
        finishPage();
    m_position.ended = true;
    return true;
}

const ReportBand *ReportLayouter::visibleBand(BandKind kind) const
{
    if (!m_report.hasBand(kind))
        return nullptr;
    const ReportBand &band = m_report.band(kind);
    return band.isVisible() ? &band : nullptr;
}

double ReportLayouter::left(bool flowing) const
{
    // With a left margin of 10, columns of 92 and gaps of 6, column 1 starts at 10 + 98 = 108 mm.
    // Bands across the page ignore the column.
    return m_margins.left() + (flowing ? m_position.column * (m_columnWidth + m_spacing) : 0);
}

void ReportLayouter::newPage()
{
    if (m_position.open)
        finishPage();
    // Called before the page number goes up, so position() still shows the page before, already
    // finished.
    if (m_opening)
        m_opening(m_position.page + 1);
    ++m_position.page;
    m_position.open = true;
    m_position.pageHasContent = false;
    m_page.items.clear();
    // recording() looks at the current page number, so this must follow the increment above. The
    // frame goes in ahead of the bands' items.
    if (m_report.pageSetup().framed && recording()) {
        ReportItem frame;
        frame.kind = ReportItem::Kind::Frame;
        frame.band = BandKind::PageHeader;
        frame.rect = QRectF(m_margins.left(), m_margins.top(), m_fullWidth, m_paper.height() - m_margins.top() - m_margins.bottom());
        m_page.items.append(frame);
    }
    m_position.column = 0;
    m_position.rowHeight = 0;
    m_position.y = m_margins.top();
    m_position.pageMaxY = m_position.y;
    const ReportBand *footer = visibleBand(BandKind::PageFooter);
    // The footer's height is kept free from the start, as finishPage() draws it there whatever the
    // columns hold. Paper of 297 mm with a bottom margin of 10 and a footer of 12 leaves the body
    // down to 275.
    m_position.bodyBottom = m_paper.height() - m_margins.bottom() - (footer ? footer->height() : 0);
    if (const ReportBand *header = visibleBand(BandKind::PageHeader))
        placeFixed(*header);
    if (m_position.page == 0) {
        if (const ReportBand *title = visibleBand(BandKind::Title))
            placeFixed(*title);
    }
    // Columns start below the header and, on the first page, the title; nextColumnOrPage() returns
    // to this height.
    m_position.columnTop = m_position.y;
}

void ReportLayouter::place(BandKind kind)
{
    const ReportBand *band = visibleBand(kind);
    if (!band)
        return;
    // Runs before any text or height of the band is read for placing, so what it changes is
    // measured and drawn.
    band->runBeforePrint();
    const bool flowing = kind == BandKind::Detail || kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
    if (!flowing) {
        // A page-wide band goes below everything the columns hold.
        m_position.y = m_position.pageMaxY;
        m_position.column = 0;
        m_position.rowHeight = 0;
    }
    if (flowing && m_acrossThenDown)
        placeAcross(*band);
    else
        placeBand(*band, flowing);
    // Later columns must start below the page-wide band, or the next one would be drawn over it.
    if (!flowing)
        m_position.columnTop = m_position.y;
}

// Takes no notice of the room left and never opens a page, so newPage() can call it without
// calling itself again.
void ReportLayouter::placeFixed(const ReportBand &band)
{
    band.runBeforePrint();
    emitBand(band, false, m_position.y, band.height(), nullptr, {});
    m_position.y += band.height();
    m_position.pageMaxY = std::max(m_position.pageMaxY, m_position.y);
}

void ReportLayouter::finishPage()
{
    if (const ReportBand *footer = visibleBand(BandKind::PageFooter)) {
        footer->runBeforePrint();
        // Measured up from the bottom margin, not from y, so the footer sits at the same height on
        // a short page.
        emitBand(*footer, false, m_paper.height() - m_margins.bottom() - footer->height(), footer->height(), nullptr, {});
    }
    m_position.open = false;
    if (m_sink)
        m_sink(m_position.page, std::move(m_page), m_position.pageHasContent);
    m_page.items.clear();
}

// Emits the band whole if it fits, otherwise splits its one stretching label or moves on to the
// next column or page and tries again. The loop ends because at the top of a column something is
// drawn even when it does not fit: the whole band, or at least one line of the label.
void ReportLayouter::placeBand(const ReportBand &band, bool flowing)
{
    // The stretching labels' lines; a band with exactly one can be split between them.
    const ReportElement *splitLabel = nullptr;
    int stretching = 0;
    double height = band.height();
    for (const ReportElement &element : band.elements()) {
        if (element.kind() != ReportElement::Kind::Label || !element.stretches() || !element.isVisible())
            continue;
        ++stretching;
        splitLabel = &element;
        const double below = std::max(0.0, band.height() - element.rect().bottom());
        // The space under the label is kept as it grows. In a band of 20 mm, a label from 2 to 7
        // with three lines of 5 needs 2 + 15 + 13 = 30. Short texts never make the band lower than
        // its form height.
        height = std::max(height, element.rect().y() + heightOf(breakLines(element, element.rect().width())) + below);
    }
    if (stretching != 1)
        splitLabel = nullptr;
    QList<TextLine> remaining = splitLabel ? breakLines(*splitLabel, splitLabel->rect().width()) : QList<TextLine>();
    bool firstPiece = true;
    for (;;) {
        const double room = m_position.bodyBottom - m_position.y;
        const bool atTop = m_position.y <= m_position.columnTop + Epsilon;
        if (height <= room + Epsilon || (atTop && !splitLabel)) {
            emitBand(band, flowing, m_position.y, height, firstPiece ? nullptr : splitLabel, remaining);
            advanceBy(height);
            return;
        }
        if (splitLabel) {
            const double offset = firstPiece ? splitLabel->rect().y() : 0;
            QList<TextLine> piece;
            double used = offset;
            // With 20 mm of room, a label starting at 2 and lines of 5, three lines reach 17 and a
            // fourth would reach 22, so the rest waits for the next column. If not even one line
            // fits, the piece stays empty and the whole band moves on.
            while (!remaining.isEmpty() && used + remaining.first().heightMm <= room + Epsilon) {
                used += remaining.first().heightMm;
                piece.append(remaining.takeFirst());
            }
            if (piece.isEmpty() && atTop)  // not one line fits an empty column: draw it anyway
                piece.append(remaining.takeFirst());
            if (!piece.isEmpty()) {
                // The first piece draws the band's other elements too; later pieces draw only the
                // label, starting at the top of the column.
                emitBand(band, flowing, m_position.y, used, firstPiece ? nullptr : splitLabel, piece, splitLabel);
                advanceBy(used);
                firstPiece = false;
                height = heightOf(remaining);
                // Happens when the lines fit but the space below the label did not: that space is
                // dropped and not carried over.
                if (remaining.isEmpty())
                    return;
            }
        }
        nextColumnOrPage(flowing);
    }
}

// Bands side by side across a row of columns, then the next row below the row's tallest band;
// a row that does not fit starts a new page. Such bands are never split.
void ReportLayouter::placeAcross(const ReportBand &band)
{
    const double height = band.height();
    // Checked only at the start of a row, so a row once begun stays on its page. The second test
    // stops a band higher than the body from leaving an empty page behind.
    if (m_position.column == 0 && m_position.y + height > m_position.bodyBottom + Epsilon
        && m_position.y > m_position.columnTop + Epsilon)
        newPage();
    emitBand(band, true, m_position.y, height, nullptr, {});
    m_position.rowHeight = std::max(m_position.rowHeight, height);
    // y stays put until the row is full, so this is what puts a summary below a row only partly
    // filled.
    m_position.pageMaxY = std::max(m_position.pageMaxY, m_position.y + height);
    if (++m_position.column >= m_columns) {
        m_position.column = 0;
        // Bands of 10, 14 and 12 mm in three columns move the next row down by 14.
        m_position.y += m_position.rowHeight;
        m_position.rowHeight = 0;
    }
}

void ReportLayouter::advanceBy(double height)
{
    m_position.y += height;
    m_position.pageMaxY = std::max(m_position.pageMaxY, m_position.y);
}

void ReportLayouter::nextColumnOrPage(bool flowing)
{
    if (flowing && m_position.column + 1 < m_columns) {
        ++m_position.column;
        m_position.y = m_position.columnTop;
    } else {
        newPage();
    }
}

// Records the band's elements at the top y (only whether they show anything on a page not
// recorded). continuation: only this label's lines are drawn (the rest of a split band).
// pieceOf: the first piece of a split band, whose split label draws only the given lines.
void ReportLayouter::emitBand(const ReportBand &band, bool flowing, double top, double height,
                              const ReportElement *continuation, const QList<TextLine> &lines, const ReportElement *pieceOf)
{
    const bool record = recording();
    // Whether the page shows anything beyond its header, footer and frame decides whether blank
    // lines at the end make a page of their own; a page not recorded works it out alike.
    const bool countsAsContent = !isPageFurniture(band.kind()) && !m_position.pageHasContent;
    if (!record && !countsAsContent)
        return;
    const double x = left(flowing);
    for (const ReportElement &element : band.elements()) {
        if (!element.isVisible() || (continuation && &element != continuation))
            continue;
        ReportItem item;
        switch (element.kind()) {
        case ReportElement::Kind::Label:
            item.text = (&element == continuation || &element == pieceOf) ? joined(lines) : element.text();
            break;
        case ReportElement::Kind::PageNumber: {
            QString text = element.text();
            text.replace(QStringLiteral("%1"), QString::number(m_position.page + 1));
            // With the total unknown, the item's place in the page is noted together with the
            // untouched form text. The size of the list is the index of this item, because on a
            // recorded page nothing below skips the append.
            if (m_pageTotal >= 0)
                text.replace(QStringLiteral("%2"), QString::number(m_pageTotal));
            else if (record && text.contains(QStringLiteral("%2")))
                m_pageNumbers.push_back({m_position.page, int(m_page.items.size()), element.text()});
            item.text = text;
            break;
        }
        case ReportElement::Kind::PrintDateTime:
            item.text = m_printTime.toString(element.text());
            break;
        case ReportElement::Kind::Image:
            if (element.image().isNull())
                continue;
            item.kind = ReportItem::Kind::Image;
            break;
        case ReportElement::Kind::Line:
            item.kind = ReportItem::Kind::Line;
            break;
        case ReportElement::Kind::Barcode:
            item.barcode = Barcode::encodeEan13(element.text(), element.showsDigits());
            if (!item.barcode)
                continue;
            item.kind = ReportItem::Kind::Barcode;
            item.text = item.barcode->code;
            break;
        }
        // A picture, line or barcode counts as content, a text only if it is more than blanks.
        // This has to come before the exit for pages not recorded.
        if (countsAsContent && (item.kind != ReportItem::Kind::Text || !item.text.trimmed().isEmpty()))
            m_position.pageHasContent = true;
        if (!record)
            continue;
        item.band = band.kind();
        item.column = flowing ? m_position.column : 0;
        const QRectF rect = element.rect();
        item.rect = QRectF(x + rect.x(), top + rect.y(), rect.width(), rect.height());
        item.font = element.font();
        item.alignment = element.alignment();
        item.wordWrap = element.wordWrap();
        item.clipped = element.clipped();
        switch (element.kind()) {
        case ReportElement::Kind::Label:
            if (element.elides() && ReportFonts::isSingleLine(item.text, item.wordWrap))
                item.text = ReportFonts::elidedText(item.text, item.font, rect.width());
            else if (element.clipped() && !ReportFonts::isSingleLine(item.text, item.wordWrap))
                keepWholeLines(item, element);
            if (&element == continuation || &element == pieceOf) {
                // The lines are already broken, so wrapping again could break them differently.
                item.wordWrap = false;
                // A continuation drops the label's offset in the band, matching the offset of 0
                // that placeBand() counted for it.
                if (&element == continuation)
                    item.rect.moveTop(top);
                item.rect.setHeight(heightOf(lines));
            } else if (element.stretches()) {
                // The box grows to the bottom of the placed band: in a band of 30 mm, a label at 2
                // becomes 28 high.
                item.rect.setHeight(std::max(rect.height(), height - rect.y()));
            }
            break;
        case ReportElement::Kind::Image:
            item.image = element.image();
            item.stretched = element.stretched();
            break;
        case ReportElement::Kind::Barcode:
            item.angle = element.angle();
            break;
        default:
            break;
        }
        m_page.items.append(std::move(item));
    }
}
