#pragma once

#include "platform/report/reportband.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// One thing a laid-out page draws, in millimetres from the paper's top-left corner, with its
// final text (page numbers and print time filled in).
struct ReportItem
{
    enum class Kind { Text, Image, Line, Frame, Barcode };
    Kind kind = Kind::Text;
    BandKind band = BandKind::Detail;  // the band it came from
    int column = 0;                    // the detail column it was placed in
    QRectF rect;
    QString text;
    QFont font;  // as the form names it
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool clipped = false;    // text: cut off at the rectangle
    bool stretched = false;  // image: fills the rectangle
    QImage image;
    Barcode::SymbolPointer barcode;  // the symbol drawn, with its angle
    int angle = 0;
};

struct ReportPage
{
    ReportPage() { count(+1); }
    ReportPage(const ReportPage &other) : items(other.items) { count(+1); }
    ReportPage(ReportPage &&other) noexcept : items(std::move(other.items)) { count(+1); }
    ReportPage &operator=(const ReportPage &) = default;
    ReportPage &operator=(ReportPage &&) noexcept = default;
    ~ReportPage() { count(-1); }

    QList<ReportItem> items;
    // The texts of the page in drawing order (what tests read).
    QStringList texts() const;

    // Laid-out pages alive in the program, and the most alive at once since resetPeak(): what
    // shows that a streamed print holds a bounded number of pages whatever its length.
    static qint64 liveCount();
    static qint64 peakLiveCount();
    static void resetPeak();

private:
    static void count(int change);
};

// Hands out the laid-out pages of a report by index: a whole ReportDocument, or a report laid
// out a page at a time as its pages are asked for (ReportPageStream).
class ReportPageSource
{
public:
    virtual ~ReportPageSource() = default;
    virtual QPageLayout pageLayout() const = 0;
    // The page, laid out if needed; nullptr past the last page. The page stays valid until the
    // next call.
    virtual const ReportPage *pageAt(int index) = 0;
    // The number of pages once known, -1 before.
    virtual int knownPageCount() const = 0;
};

// Drawing laid-out pages, whatever holds them.
namespace ReportPainter {
QSizeF paperSizeMm(const QPageLayout &layout);  // in the page's orientation
// Paints one page with the painter's origin at the paper's corner and one unit = one dot
// (ReportFonts::DotsPerMm per millimetre).
void paintPage(QPainter &painter, const ReportPage &page);
// One page as a picture at the given dots per inch (the preview).
QImage renderPage(const ReportPage &page, const QSizeF &paperMm, double dotsPerInch);
// Pages first to last (-1: to the end) onto a paged device whose page layout has been set to
// the source's, one page at a time. False when the device cannot be painted on.
bool paint(QPagedPaintDevice &device, int resolution, ReportPageSource &pages, int first = 0, int last = -1);
// The printer's page range (all pages, or from-to) on the printer.
bool print(QPrinter &printer, ReportPageSource &pages);
bool writePdf(const QString &fileName, ReportPageSource &pages);
} // namespace ReportPainter

// A laid-out report: every page known (so the page count too), each page painted alone.
class ReportDocument
{
public:
    ReportDocument() = default;
    explicit ReportDocument(const QPageLayout &layout) : m_layout(layout) {}

    const QPageLayout &pageLayout() const { return m_layout; }
    QSizeF paperSizeMm() const;  // in the page's orientation
    int pageCount() const { return int(m_pages.size()); }
    const QList<ReportPage> &pages() const { return m_pages; }
    const ReportPage &page(int index) const { return m_pages.at(index); }
    QList<ReportPage> &pages() { return m_pages; }

    // The document as a page source (for as long as the document lives).
    std::unique_ptr<ReportPageSource> source() const;

    // Paints one page with the painter's origin at the paper's corner and one unit = one dot
    // (ReportFonts::DotsPerMm per millimetre).
    void paintPage(QPainter &painter, int index) const;
    // One page as a picture at the given dots per inch (the preview).
    QImage renderPage(int index, double dotsPerInch) const;

    // The whole report onto a paged device (a printer, a PDF writer) whose page layout has been
    // set to this report's. False when the device cannot be painted on.
    bool paint(QPagedPaintDevice &device, int resolution) const;
    bool print(QPrinter &printer) const;
    bool writePdf(const QString &fileName) const;

private:
    QPageLayout m_layout;
    QList<ReportPage> m_pages;
};
