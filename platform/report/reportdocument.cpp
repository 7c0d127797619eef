/*
 * Draws laid-out pages onto painters, images, printers and PDF files. A ReportDocument wraps
 * itself in a DocumentPages source, so printing and PDF writing take the same ReportPainter path
 * as for another page source: paint() asks for pages by index until it gets null, and paintPage()
 * hands each item to paintItem(). Items are placed in millimetres from the paper corner and
 * converted to ReportFonts dots; the painter's scale then adapts those dots to the device.
 * Separately, two process-wide atomic counters track how many pages are alive and their peak.
 */
#include "platform/report/reportdocument.h"

#include "platform/report/reportfonts.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

QStringList ReportPage::texts() const
{
    QStringList result;
    for (const ReportItem &item : items) {
        if (item.kind == ReportItem::Kind::Text)
            result << item.text;
    }
    return result;
}

QSizeF ReportDocument::paperSizeMm() const
{
    return ReportPainter::paperSizeMm(m_layout);
}

namespace {

QRectF toDots(const QRectF &mm)
{
    const double f = ReportFonts::DotsPerMm;
    return QRectF(mm.x() * f, mm.y() * f, mm.width() * f, mm.height() * f);
}

void paintItem(QPainter &painter, const ReportItem &item)
{
    const QRectF rect = toDots(item.rect);
    switch (item.kind) {
    case ReportItem::Kind::Text: {
        if (item.text.isEmpty())
            break;
        // The clip is confined to this item by save and restore, and intersecting keeps a clip the
        // painter already had. The copy has its flag cleared so that the nested call goes on to
        // draw the text instead of recursing again.
        if (item.clipped) {
            painter.save();
            painter.setClipRect(rect, Qt::IntersectClip);
            ReportItem unclipped = item;
            unclipped.clipped = false;
            paintItem(painter, unclipped);
            painter.restore();
            break;
        }
        if (ReportFonts::isSingleLine(item.text, item.wordWrap)) {
            // One line: placed by the font's metrics as a layout would place it, without one.
            const ReportFonts::DotFont &font = ReportFonts::cachedDotFont(item.font);
            const QRectF box = ReportFonts::singleLineBox(item.text, font, rect, item.alignment);
            painter.setFont(font.font);
            painter.setPen(Qt::black);
            // Drawing at a point places the baseline, not the top, hence the added ascent: a box
            // top of 100 with an ascent of 30 puts the baseline at 130.
            painter.drawText(QPointF(box.left(), box.top() + font.metrics.ascent()), item.text);
            break;
        }
        // Drawn with the very line breaks the layout measured, so a band holds its text exactly.
        QTextLayout layout;
        ReportFonts::layoutText(layout, item.text, item.font, rect.width(), item.wordWrap, item.alignment);
        // layoutText has already aligned the lines horizontally; only the vertical offset, which
        // needs the measured height, is left.
        const double top = ReportFonts::alignedTop(rect, layout.boundingRect().height(), item.alignment);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(rect.left(), top));
        break;
    }
    case ReportItem::Kind::Image: {
        if (item.stretched) {
            painter.drawImage(rect, item.image);
            break;
        }
        // A 400 x 200 image in a 100 x 100 rectangle becomes 100 x 50 and sits at the top left,
        // not centred.
        QSizeF size = item.image.size();
        size.scale(rect.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(rect.topLeft(), size), item.image);
        break;
    }
    case ReportItem::Kind::Line:
        painter.setPen(QPen(Qt::black, 0.2 * ReportFonts::DotsPerMm));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    case ReportItem::Kind::Barcode:
        if (item.barcode)
            Barcode::paint(painter, rect, *item.barcode, item.angle);
        break;
    case ReportItem::Kind::Frame:
        painter.setPen(QPen(Qt::black, 0.2 * ReportFonts::DotsPerMm));
        // Without this, drawRect would fill the frame with whatever brush the painter holds and
        // cover items drawn earlier.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        break;
    }
}

// The PDF writer grows and frees a large buffer for every page. By default the C library hands
// that memory back to the system each time and maps it again, page faults and all; keeping up to
// 128 MB of freed memory for reuse makes a long report about a fifth faster.
void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // The static makes the tuning run once per process, however many reports are painted. The top
    // pad makes the heap grow with 64 MB to spare, so it asks the system for memory less often.
    static const bool tuned = [] {
        mallopt(M_TOP_PAD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    Q_UNUSED(tuned);
#endif
}

} // namespace

namespace {

std::atomic<qint64> livePages{0};
std::atomic<qint64> peakPages{0};

// A document's pages as a page source.
class DocumentPages : public ReportPageSource
{
public:
    // Keeps only a reference, so the document must outlive this source, including one handed out
    // by source().
    explicit DocumentPages(const ReportDocument &document) : m_document(document) {}
    QPageLayout pageLayout() const override { return m_document.pageLayout(); }
    const ReportPage *pageAt(int index) override
    {
        // Null for an index outside the document is what ends the loop in ReportPainter::paint().
        return index >= 0 && index < m_document.pageCount() ? &m_document.page(index) : nullptr;
    }
    int knownPageCount() const override { return m_document.pageCount(); }

private:
    const ReportDocument &m_document;
};

} // namespace

void ReportPage::count(int change)
{
    // fetch_add returns the value before the change, so the change is added again to get the new
    // count.
    const qint64 now = livePages.fetch_add(change) + change;
    qint64 peak = peakPages.load();
    // A failed exchange reloads peak. With now at 6 and peak at 5, another thread storing 7 makes
    // the exchange fail, peak becomes 7 and the loop ends without lowering it.
    while (now > peak && !peakPages.compare_exchange_weak(peak, now)) {
    }
}

qint64 ReportPage::liveCount()
{
    return livePages.load();
}

qint64 ReportPage::peakLiveCount()
{
    return peakPages.load();
}

void ReportPage::resetPeak()
{
    // Restarts from the current live count, not zero, since pages still alive belong to the next
    // peak.
    peakPages.store(livePages.load());
}

QSizeF ReportPainter::paperSizeMm(const QPageLayout &layout)
{
    return layout.fullRect(QPageLayout::Millimeter).size();
}

void ReportPainter::paintPage(QPainter &painter, const ReportPage &page)
{
    // Keeps the pens, fonts and render hints set for one page from reaching the next page or the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportItem &item : page.items)
        paintItem(painter, item);
    painter.restore();
}

QImage ReportPainter::renderPage(const ReportPage &page, const QSizeF &mm, double dotsPerInch)
{
    const double scale = dotsPerInch / ReportFonts::DotsPerInch;
    // DotsPerMm times scale is pixels per millimetre; fractions of a pixel are cut off.
    const QSize pixels(int(mm.width() * ReportFonts::DotsPerMm * scale), int(mm.height() * ReportFonts::DotsPerMm * scale));
    QImage image(pixels, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the paper has to be painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(painter, page);
    return image;
}

// The range is zero-based and includes last; a negative last means to go on until the source has
// no more pages.
bool ReportPainter::paint(QPagedPaintDevice &device, int resolution, ReportPageSource &pages, int first, int last)
{
    keepFreedMemoryForReuse();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Items are drawn in ReportFonts dots, so a device with half of DotsPerInch gets a scale of
    // 0.5.
    painter.scale(resolution / ReportFonts::DotsPerInch, resolution / ReportFonts::DotsPerInch);
    // Each page is laid out (or fetched), drawn and let go before the next.
    for (int index = first; last < 0 || index <= last; ++index) {
        const ReportPage *page = pages.pageAt(index);
        if (!page)
            break;
        // begin() has already opened the first page. Asking the source before calling newPage()
        // avoids a blank sheet at the end.
        if (index > first)
            device.newPage();
        paintPage(painter, *page);
    }
    return painter.end();
}

bool ReportPainter::print(QPrinter &printer, ReportPageSource &pages)
{
    const QPageLayout layout = pages.pageLayout();
    printer.setFullPage(true);
    // Margins are zeroed because item positions already count from the paper corner.
    printer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
    int first = 0;
    int last = -1;
    // The printer counts pages from 1, so pages 3 to 5 become indexes 2 to 4. A fromPage of 0
    // means no range was set, and everything is printed.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    }
    return paint(printer, printer.resolution(), pages, first, last);
}

bool ReportPainter::writePdf(const QString &fileName, ReportPageSource &pages)
{
    const QPageLayout layout = pages.pageLayout();
    QPdfWriter writer(fileName);
    writer.setResolution(int(ReportFonts::DotsPerInch));
    writer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
    writer.setCreator(QStringLiteral("Brisko Retail"));
    return paint(writer, int(ReportFonts::DotsPerInch), pages);
}

std::unique_ptr<ReportPageSource> ReportDocument::source() const
{
    return std::make_unique<DocumentPages>(*this);
}

void ReportDocument::paintPage(QPainter &painter, int index) const
{
    // The index must name an existing page; unlike pageAt(), this does not turn a bad index into
    // null.
    ReportPainter::paintPage(painter, m_pages.at(index));
}

QImage ReportDocument::renderPage(int index, double dotsPerInch) const
{
    return ReportPainter::renderPage(m_pages.at(index), paperSizeMm(), dotsPerInch);
}

bool ReportDocument::paint(QPagedPaintDevice &device, int resolution) const
{
    DocumentPages pages(*this);
    return ReportPainter::paint(device, resolution, pages);
}

bool ReportDocument::print(QPrinter &printer) const
{
    DocumentPages pages(*this);
    return ReportPainter::print(printer, pages);
}

bool ReportDocument::writePdf(const QString &fileName) const
{
    DocumentPages pages(*this);
    return ReportPainter::writePdf(fileName, pages);
}
