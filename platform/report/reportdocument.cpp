#include "platform/report/reportdocument.h"

#include "platform/report/reportfonts.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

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
    return m_layout.fullRect(QPageLayout::Millimeter).size();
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
            const double height = font.metrics.height();
            double top = rect.top();
            if (item.alignment & Qt::AlignBottom)
                top = rect.bottom() - height;
            else if (item.alignment & Qt::AlignVCenter)
                top = rect.top() + (rect.height() - height) / 2;
            double left = rect.left();
            if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                QString measured = item.text;
                while (measured.endsWith(QLatin1Char(' ')))
                    measured.chop(1);
                const double width = font.metrics.horizontalAdvance(measured);
                left = (item.alignment & Qt::AlignRight) ? rect.right() - width : rect.left() + (rect.width() - width) / 2;
            }
            painter.setFont(font.font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(left, top + font.metrics.ascent()), item.text);
            break;
        }
        // Drawn with the very line breaks the layout measured, so a band holds its text exactly.
        QTextLayout layout;
        ReportFonts::layoutText(layout, item.text, item.font, rect.width(), item.wordWrap, item.alignment);
        const double height = layout.boundingRect().height();
        double top = rect.top();
        if (item.alignment & Qt::AlignBottom)
            top = rect.bottom() - height;
        else if (item.alignment & Qt::AlignVCenter)
            top = rect.top() + (rect.height() - height) / 2;
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(rect.left(), top));
        break;
    }
    case ReportItem::Kind::Image: {
        if (item.stretched) {
            painter.drawImage(rect, item.image);
            break;
        }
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
    static const bool tuned = [] {
        mallopt(M_TOP_PAD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    Q_UNUSED(tuned);
#endif
}

} // namespace

void ReportDocument::paintPage(QPainter &painter, int index) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportItem &item : m_pages.at(index).items)
        paintItem(painter, item);
    painter.restore();
}

QImage ReportDocument::renderPage(int index, double dotsPerInch) const
{
    const QSizeF mm = paperSizeMm();
    const double scale = dotsPerInch / ReportFonts::DotsPerInch;
    const QSize pixels(int(mm.width() * ReportFonts::DotsPerMm * scale), int(mm.height() * ReportFonts::DotsPerMm * scale));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(painter, index);
    return image;
}

bool ReportDocument::paint(QPagedPaintDevice &device, int resolution) const
{
    keepFreedMemoryForReuse();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(resolution / ReportFonts::DotsPerInch, resolution / ReportFonts::DotsPerInch);
    for (int index = 0; index < pageCount(); ++index) {
        if (index > 0)
            device.newPage();
        paintPage(painter, index);
    }
    return painter.end();
}

bool ReportDocument::print(QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(m_layout.pageSize(), m_layout.orientation(), QMarginsF()));
    int first = 0;
    int last = pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    keepFreedMemoryForReuse();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.resolution() / ReportFonts::DotsPerInch;
    painter.scale(scale, scale);
    for (int index = first; index <= last; ++index) {
        if (index > first)
            printer.newPage();
        paintPage(painter, index);
    }
    return painter.end();
}

bool ReportDocument::writePdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    writer.setResolution(int(ReportFonts::DotsPerInch));
    writer.setPageLayout(QPageLayout(m_layout.pageSize(), m_layout.orientation(), QMarginsF()));
    writer.setCreator(QStringLiteral("Brisko Retail"));
    return paint(writer, int(ReportFonts::DotsPerInch));
}
