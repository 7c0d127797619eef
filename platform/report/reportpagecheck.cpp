/*
 * Works out where the items of a laid-out page leave ink and reports misplaced or cut ones as
 * sentences. The page loop hands each page to pageFaults, which turns its items into rectangles
 * through drawnRect and then tests those for leaving the printable area and for overlapping. Text
 * is measured in printer dots through ReportFonts, but comparisons and messages are in
 * millimetres. No page data is kept between calls.
 */
#include "platform/report/reportpagecheck.h"

#include "platform/report/reportfonts.h"

#include <QPageLayout>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

// Boxes that share less than this merely touch (a tenth of a millimetre, half a pen's width).
constexpr double Slack = 0.1;

QRectF toMm(const QRectF &dots)
{
    const double f = ReportFonts::DotsPerMm;
    return QRectF(dots.x() / f, dots.y() / f, dots.width() / f, dots.height() / f);
}

// The lines of a text as the painter places them, in dots.
QRectF textDots(const ReportItem &item, const QRectF &rect)
{
    if (ReportFonts::isSingleLine(item.text, item.wordWrap))
        return ReportFonts::singleLineBox(item.text, ReportFonts::cachedDotFont(item.font), rect, item.alignment);
    QTextLayout layout;
    ReportFonts::layoutText(layout, item.text, item.font, rect.width(), item.wordWrap, item.alignment);
    QRectF lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // A line without characters or width leaves no ink, yet its rectangle has a height and
        // would stretch the union over blank paper.
        if (line.textLength() > 0 && line.naturalTextWidth() > 0)
            lines = lines.united(line.naturalTextRect());
    }
    if (lines.isNull())
        return QRectF();
    // The layout counts from its own origin, so the lines are moved into the box. The height used
    // for aligning is that of the whole layout, blank lines included.
    return lines.translated(rect.left(), ReportFonts::alignedTop(rect, layout.boundingRect().height(), item.alignment));
}

// Holds a line too, whose rectangle has no height or width.
bool holds(const QRectF &area, const QRectF &rect)
{
    // Compared edge by edge because QRectF::contains answers false for a rectangle of zero width
    // or height.
    return rect.left() >= area.left() && rect.right() <= area.right() && rect.top() >= area.top()
        && rect.bottom() <= area.bottom();
}

bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    // Both directions must exceed the slack: boxes sharing 20 mm of width but 0.05 mm of height
    // only touch.
    return both.width() > Slack && both.height() > Slack;
}

QString where(const QRectF &mm)
{
    return QStringLiteral("(%1, %2 to %3, %4 mm)")
        .arg(mm.left(), 0, 'f', 1)
        .arg(mm.top(), 0, 'f', 1)
        .arg(mm.right(), 0, 'f', 1)
        .arg(mm.bottom(), 0, 'f', 1);
}

QString named(const ReportItem &item)
{
    switch (item.kind) {
    case ReportItem::Kind::Text:
        return QStringLiteral("\"%1\"").arg(item.text);
    case ReportItem::Kind::Image:
        return QStringLiteral("an image");
    case ReportItem::Kind::Line:
        return QStringLiteral("a line");
    case ReportItem::Kind::Frame:
        return QStringLiteral("the frame");
    case ReportItem::Kind::Barcode:
        return QStringLiteral("the barcode %1").arg(item.text);
    }
    return QString();
}

// A figure (an amount, a quantity, a percentage) that was cut to its box: what it says is wrong.
bool cutFigure(const ReportItem &item)
{
    // An optional sign or bracket, an optional currency sign, a digit, then digits, commas and
    // points up to a closing ellipsis. "12,345,6…" matches; "KARWICK OUT…" does not.
    static const QRegularExpression figure(QStringLiteral("^[-+(]?[£$]?[0-9][0-9,.]*\u2026$"));
    return item.kind == ReportItem::Kind::Text && figure.match(item.text.trimmed()).hasMatch();
}

} // namespace

QRectF ReportPageCheck::drawnRect(const ReportItem &item)
{
    switch (item.kind) {
    case ReportItem::Kind::Text: {
        if (item.text.trimmed().isEmpty())
            return QRectF();
        const double f = ReportFonts::DotsPerMm;
        const QRectF rect(item.rect.x() * f, item.rect.y() * f, item.rect.width() * f, item.rect.height() * f);
        QRectF drawn = toMm(textDots(item, rect));
        // Clipped text leaves no ink beyond its box, so an overrun there must not count.
        if (item.clipped)
            drawn = drawn.intersected(item.rect);
        return drawn;
    }
    case ReportItem::Kind::Image: {
        if (item.image.isNull())
            return QRectF();
        if (item.stretched)
            return item.rect;
        QSizeF size = item.image.size();
        // The largest size of the same proportions that fits, kept at the box's top left: a 200 x
        // 100 image in a 40 x 40 box covers 40 x 20.
        size.scale(item.rect.size(), Qt::KeepAspectRatio);
        return QRectF(item.rect.topLeft(), size);
    }
    case ReportItem::Kind::Line:
    case ReportItem::Kind::Frame:
        // A line may run leftwards or upwards with a negative size; x 50 with width -20 becomes 30
        // to 50, as the edge comparisons need.
        return item.rect.normalized();
    case ReportItem::Kind::Barcode:
        return item.barcode ? item.rect : QRectF();
    }
    return QRectF();
}

QStringList ReportPageCheck::pageFaults(const ReportPage &page, const QRectF &printableMm)
{
    QStringList faults;
    const QRectF inside = printableMm.adjusted(-Slack, -Slack, Slack, Slack);
    QList<QRectF> drawn;
    drawn.reserve(page.items.size());
    for (const ReportItem &item : page.items) {
        const QRectF rect = drawnRect(item);
        // Empty rectangles are stored too, so that an index into drawn is also the index into
        // page.items below.
        drawn << rect;
        // A straight line has no height or no width and would pass for empty, so lines and frames
        // count by their kind.
        const bool draws = item.kind == ReportItem::Kind::Line || item.kind == ReportItem::Kind::Frame || !rect.isEmpty();
        if (draws && !holds(inside, rect))
            faults << QStringLiteral("%1 %2 lies outside the printable area %3").arg(named(item), where(rect), where(printableMm));
        if (cutFigure(item))
            faults << QStringLiteral("the figure %1 %2 is cut at its box").arg(named(item), where(rect));
    }
    for (int i = 0; i < page.items.size(); ++i) {
        if (page.items[i].kind != ReportItem::Kind::Text || drawn[i].isEmpty())
            continue;
        // Starting after i reports each pair once.
        for (int j = i + 1; j < page.items.size(); ++j) {
            if (page.items[j].kind == ReportItem::Kind::Text && overlap(drawn[i], drawn[j]))
                faults << QStringLiteral("%1 %2 overprints %3 %4")
                              .arg(named(page.items[i]), where(drawn[i]), named(page.items[j]), where(drawn[j]));
        }
    }
    return faults;
}

QStringList ReportPageCheck::faults(ReportPageSource &pages)
{
    const QRectF printable = pages.pageLayout().paintRect(QPageLayout::Millimeter);
    QStringList faults;
    // A null page ends the loop. Each page is finished with before the next is asked for, as a
    // source may then drop it.
    for (int index = 0; const ReportPage *page = pages.pageAt(index); ++index) {
        for (const QString &fault : pageFaults(*page, printable))
            faults << QStringLiteral("Page %1: %2").arg(index + 1).arg(fault);
    }
    return faults;
}

QStringList ReportPageCheck::faults(const ReportDocument &document)
{
    return faults(*document.source());
}
