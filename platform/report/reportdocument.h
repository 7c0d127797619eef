#pragma once

#include "platform/report/reportband.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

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
    QList<ReportItem> items;
    // The texts of the page in drawing order (what tests read).
    QStringList texts() const;
};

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
