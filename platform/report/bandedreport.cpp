#include "platform/report/bandedreport.h"

#include "platform/messages/messages.h"
#include "platform/report/reportfonts.h"
#include "platform/report/reportpreview.h"

#include <QTextLayout>

#include <algorithm>

namespace {

constexpr double Epsilon = 0.001;

// One line of a label's text as it will be drawn.
struct TextLine
{
    QString text;
    double heightMm = 0;
};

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

// Places the bands of one run onto pages.
class Layouter
{
public:
    Layouter(BandedReport &report, const QDateTime &printTime)
        : m_report(report), m_document(report.pageLayout()), m_printTime(printTime)
    {
        const ReportPageSetup &setup = report.pageSetup();
        m_paper = m_document.paperSizeMm();
        m_margins = setup.marginsMm;
        m_columns = std::max(1, setup.columns);
        m_spacing = setup.columnSpacingMm;
        m_fullWidth = m_paper.width() - m_margins.left() - m_margins.right();
        m_columnWidth = setup.columnWidthMm > 0 ? setup.columnWidthMm
                                                : (m_fullWidth - m_spacing * (m_columns - 1)) / m_columns;
        m_acrossThenDown = setup.acrossThenDown;
    }

    void newPage()
    {
        if (m_pageOpen)
            finishPage();
        m_document.pages().append(ReportPage());
        m_pageOpen = true;
        if (m_report.pageSetup().framed) {
            ReportItem frame;
            frame.kind = ReportItem::Kind::Frame;
            frame.band = BandKind::PageHeader;
            frame.rect = QRectF(m_margins.left(), m_margins.top(), m_fullWidth,
                                m_paper.height() - m_margins.top() - m_margins.bottom());
            m_document.pages().last().items.append(frame);
        }
        m_column = 0;
        m_rowHeight = 0;
        m_y = m_margins.top();
        m_pageMaxY = m_y;
        const ReportBand *footer = visibleBand(BandKind::PageFooter);
        m_bodyBottom = m_paper.height() - m_margins.bottom() - (footer ? footer->height() : 0);
        if (const ReportBand *header = visibleBand(BandKind::PageHeader))
            placeFixed(*header);
        if (m_document.pageCount() == 1) {
            if (const ReportBand *title = visibleBand(BandKind::Title))
                placeFixed(*title);
        }
        m_columnTop = m_y;
    }

    void place(BandKind kind)
    {
        const ReportBand *band = visibleBand(kind);
        if (!band)
            return;
        band->runBeforePrint();
        const bool flowing = kind == BandKind::Detail || kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
        if (!flowing) {
            // A page-wide band goes below everything the columns hold.
            m_y = m_pageMaxY;
            m_column = 0;
            m_rowHeight = 0;
        }
        if (flowing && m_acrossThenDown)
            placeAcross(*band);
        else
            placeBand(*band, flowing);
        if (!flowing)
            m_columnTop = m_y;
    }

    ReportDocument finish()
    {
        if (m_pageOpen)
            finishPage();
        // Blank lines at the end (a grid's empty last rows) do not make a page of their own.
        while (m_document.pageCount() > 1 && !hasContent(m_document.pages().last()))
            m_document.pages().removeLast();
        const int count = m_document.pageCount();
        for (const auto &[page, index, form] : m_pageNumbers) {
            if (page >= count)
                continue;
            QString text = form;
            text.replace(QStringLiteral("%1"), QString::number(page + 1));
            text.replace(QStringLiteral("%2"), QString::number(count));
            m_document.pages()[page].items[index].text = text;
        }
        return std::move(m_document);
    }

private:
    struct PageNumberSlot
    {
        int page;
        int index;
        QString form;
    };

    // Whether the page shows anything beyond its page header and footer (and its frame).
    static bool hasContent(const ReportPage &page)
    {
        return std::any_of(page.items.begin(), page.items.end(), [](const ReportItem &item) {
            if (item.band == BandKind::PageHeader || item.band == BandKind::PageFooter)
                return false;
            return item.kind != ReportItem::Kind::Text || !item.text.trimmed().isEmpty();
        });
    }

    const ReportBand *visibleBand(BandKind kind) const
    {
        if (!m_report.hasBand(kind))
            return nullptr;
        const ReportBand &band = m_report.band(kind);
        return band.isVisible() ? &band : nullptr;
    }

    double left(bool flowing) const
    {
        return m_margins.left() + (flowing ? m_column * (m_columnWidth + m_spacing) : 0);
    }

    void placeFixed(const ReportBand &band)
    {
        band.runBeforePrint();
        emitBand(band, false, m_y, band.height(), nullptr, {});
        m_y += band.height();
        m_pageMaxY = std::max(m_pageMaxY, m_y);
    }

    void finishPage()
    {
        if (const ReportBand *footer = visibleBand(BandKind::PageFooter)) {
            footer->runBeforePrint();
            emitBand(*footer, false, m_paper.height() - m_margins.bottom() - footer->height(), footer->height(), nullptr, {});
        }
        m_pageOpen = false;
    }

    void placeBand(const ReportBand &band, bool flowing)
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
            height = std::max(height, element.rect().y() + heightOf(breakLines(element, element.rect().width())) + below);
        }
        if (stretching != 1)
            splitLabel = nullptr;
        QList<TextLine> remaining = splitLabel ? breakLines(*splitLabel, splitLabel->rect().width()) : QList<TextLine>();
        bool firstPiece = true;
        for (;;) {
            const double room = m_bodyBottom - m_y;
            const bool atTop = m_y <= m_columnTop + Epsilon;
            if (height <= room + Epsilon || (atTop && !splitLabel)) {
                emitBand(band, flowing, m_y, height, firstPiece ? nullptr : splitLabel, remaining);
                advanceBy(height);
                return;
            }
            if (splitLabel) {
                const double offset = firstPiece ? splitLabel->rect().y() : 0;
                QList<TextLine> piece;
                double used = offset;
                while (!remaining.isEmpty() && used + remaining.first().heightMm <= room + Epsilon) {
                    used += remaining.first().heightMm;
                    piece.append(remaining.takeFirst());
                }
                if (piece.isEmpty() && atTop)  // not one line fits an empty column: draw it anyway
                    piece.append(remaining.takeFirst());
                if (!piece.isEmpty()) {
                    emitBand(band, flowing, m_y, used, firstPiece ? nullptr : splitLabel, piece, splitLabel);
                    advanceBy(used);
                    firstPiece = false;
                    height = heightOf(remaining);
                    if (remaining.isEmpty())
                        return;
                }
            }
            nextColumnOrPage(flowing);
        }
    }

    // Bands side by side across a row of columns, then the next row below the row's tallest
    // band; a row that does not fit starts a new page. Such bands are never split.
    void placeAcross(const ReportBand &band)
    {
        const double height = band.height();
        if (m_column == 0 && m_y + height > m_bodyBottom + Epsilon && m_y > m_columnTop + Epsilon)
            newPage();
        emitBand(band, true, m_y, height, nullptr, {});
        m_rowHeight = std::max(m_rowHeight, height);
        m_pageMaxY = std::max(m_pageMaxY, m_y + height);
        if (++m_column >= m_columns) {
            m_column = 0;
            m_y += m_rowHeight;
            m_rowHeight = 0;
        }
    }

    void advanceBy(double height)
    {
        m_y += height;
        m_pageMaxY = std::max(m_pageMaxY, m_y);
    }

    void nextColumnOrPage(bool flowing)
    {
        if (flowing && m_column + 1 < m_columns) {
            ++m_column;
            m_y = m_columnTop;
        } else {
            newPage();
        }
    }

    // Records the band's elements at the top y. continuation: only this label's lines are drawn
    // (the rest of a split band). pieceOf: the first piece of a split band, whose split label
    // draws only the given lines.
    void emitBand(const ReportBand &band, bool flowing, double top, double height, const ReportElement *continuation,
                  const QList<TextLine> &lines, const ReportElement *pieceOf = nullptr)
    {
        ReportPage &page = m_document.pages().last();
        const double x = left(flowing);
        for (const ReportElement &element : band.elements()) {
            if (!element.isVisible() || (continuation && &element != continuation))
                continue;
            ReportItem item;
            item.band = band.kind();
            item.column = flowing ? m_column : 0;
            const QRectF rect = element.rect();
            item.rect = QRectF(x + rect.x(), top + rect.y(), rect.width(), rect.height());
            item.font = element.font();
            item.alignment = element.alignment();
            item.wordWrap = element.wordWrap();
            item.clipped = element.clipped();
            switch (element.kind()) {
            case ReportElement::Kind::Label:
                item.text = element.text();
                if (&element == continuation || &element == pieceOf) {
                    item.text = joined(lines);
                    item.wordWrap = false;
                    if (&element == continuation)
                        item.rect.moveTop(top);
                    item.rect.setHeight(heightOf(lines));
                } else if (element.stretches()) {
                    item.rect.setHeight(std::max(rect.height(), height - rect.y()));
                }
                break;
            case ReportElement::Kind::PageNumber:
                m_pageNumbers.push_back({m_document.pageCount() - 1, int(page.items.size()), element.text()});
                break;
            case ReportElement::Kind::PrintDateTime:
                item.text = m_printTime.toString(element.text());
                break;
            case ReportElement::Kind::Image:
                if (element.image().isNull())
                    continue;
                item.kind = ReportItem::Kind::Image;
                item.image = element.image();
                item.stretched = element.stretched();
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
                item.angle = element.angle();
                break;
            }
            page.items.append(item);
        }
    }

    BandedReport &m_report;
    ReportDocument m_document;
    QDateTime m_printTime;
    QSizeF m_paper;
    QMarginsF m_margins;
    int m_columns = 1;
    double m_spacing = 0;
    double m_fullWidth = 0;
    double m_columnWidth = 0;
    bool m_pageOpen = false;
    bool m_acrossThenDown = false;
    int m_column = 0;
    double m_rowHeight = 0;
    double m_y = 0;
    double m_columnTop = 0;
    double m_pageMaxY = 0;
    double m_bodyBottom = 0;
    std::vector<PageNumberSlot> m_pageNumbers;
};

} // namespace

BandedReport::BandedReport() = default;
BandedReport::~BandedReport() = default;

ReportBand &BandedReport::band(BandKind kind)
{
    auto &slot = m_bands[kind];
    if (!slot)
        slot = std::make_unique<ReportBand>(kind);
    return *slot;
}

bool BandedReport::hasBand(BandKind kind) const
{
    return m_bands.count(kind) > 0;
}

void BandedReport::feedTable(const QList<QStringList> &rows, const QHash<int, ReportElement *> &columnLabels, int groupColumn)
{
    m_feedRows = rows;
    m_needData = [this, columnLabels] {
        if (++m_feedRow >= m_feedRows.size())
            return false;
        const QStringList &row = m_feedRows.at(m_feedRow);
        for (auto it = columnLabels.begin(); it != columnLabels.end(); ++it)
            it.value()->setText(row.value(it.key()));
        return true;
    };
    if (groupColumn >= 0)
        m_groupKey = [this, groupColumn] { return m_feedRows.at(m_feedRow).value(groupColumn); };
    else
        m_groupKey = nullptr;
}

QPageLayout BandedReport::pageLayout() const
{
    if (m_setup.paper != QPageSize::Custom)
        return QPageLayout(QPageSize(m_setup.paper), m_setup.orientation, QMarginsF());
    // A custom paper lies as given when portrait, turned when landscape; page sizes are kept
    // upright, so a wide one is an upright size lying on its side.
    QSizeF lying = m_setup.customPaperMm;
    if (m_setup.orientation == QPageLayout::Landscape)
        lying.transpose();
    const bool wide = lying.width() > lying.height();
    const QSizeF upright(std::min(lying.width(), lying.height()), std::max(lying.width(), lying.height()));
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

ReportDocument BandedReport::layout()
{
    m_feedRow = -1;
    if (m_beforePrint)
        m_beforePrint();
    Layouter layouter(*this, m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime());
    layouter.newPage();
    bool inGroup = false;
    QString groupKey;
    while (m_needData && m_needData()) {
        if (m_groupKey) {
            const QString key = m_groupKey();
            if (!inGroup || key != groupKey) {
                if (inGroup)
                    layouter.place(BandKind::GroupFooter);
                layouter.place(BandKind::GroupHeader);
                inGroup = true;
                groupKey = key;
            }
        }
        layouter.place(BandKind::Detail);
    }
    if (inGroup)
        layouter.place(BandKind::GroupFooter);
    layouter.place(BandKind::Summary);
    return layouter.finish();
}

bool BandedReport::writePdf(const QString &fileName)
{
    return layout().writePdf(fileName);
}

bool BandedReport::print(QPrinter &printer)
{
    return layout().print(printer);
}

int BandedReport::preview(QWidget *parent)
{
    ReportPreview window(layout(), m_title, parent);
    return Dialogs::exec(window);
}
