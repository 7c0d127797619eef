/*
 * Holds a report's bands, page set-up and data steps, and hands them to a layout run. A run resets
 * the feed through startData, then calls nextLine until it answers false; a table feed and
 * hand-set steps both go through that same pair. layout() gathers the finished pages, drops blank
 * ones from the end and only then fills in the page numbers, while the PDF and the printer take
 * their pages from a stream instead.
 */
#include "platform/report/bandedreport.h"

#include "platform/messages/messages.h"
#include "platform/report/reportfonts.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportstream.h"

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
    // count() looks without adding; asking band() instead would create the band.
    return m_bands.count(kind) > 0;
}

void BandedReport::feedTable(const QList<QStringList> &rows, const QHash<int, ReportElement *> &columnLabels, int groupColumn)
{
    m_feedRows = rows;
    m_needData = [this, columnLabels] {
        // startData leaves the index at -1, so the first call lands on row 0 and an empty table
        // ends at once.
        if (++m_feedRow >= m_feedRows.size())
            return false;
        const QStringList &row = m_feedRows.at(m_feedRow);
        // A row too short for a column gives an empty text, so the label never keeps the previous
        // row's.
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
        return QPageLayout(QPageSize(m_setup.paper), m_setup.orientation, m_setup.marginsMm, QPageLayout::Millimeter);
    // A custom paper lies as given when portrait, turned when landscape; page sizes are kept
    // upright, so a wide one is an upright size lying on its side.
    QSizeF lying = m_setup.customPaperMm;
    if (m_setup.orientation == QPageLayout::Landscape)
        lying.transpose();
    // 60 x 40 mm in portrait is wide: it becomes an upright 40 x 60 page turned to landscape, so
    // it lies 60 x 40 again. In landscape it is transposed to 40 x 60 first and stays upright.
    const bool wide = lying.width() > lying.height();
    const QSizeF upright(std::min(lying.width(), lying.height()), std::max(lying.width(), lying.height()));
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, m_setup.marginsMm, QPageLayout::Millimeter);
}

QDateTime BandedReport::printTime() const
{
    return m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
}

bool BandedReport::needsPageCount() const
{
    for (const auto &[kind, band] : m_bands) {
        for (const ReportElement &element : band->elements()) {
            if (element.kind() == ReportElement::Kind::PageNumber && element.isVisible()
                && element.text().contains(QStringLiteral("%2")))
                return true;
        }
    }
    return false;
}

void BandedReport::startData()
{
    m_feedRow = -1;
    if (m_beforePrint)
        m_beforePrint();
}

bool BandedReport::nextLine()
{
    // Without a need-data step there are no lines, and the run goes straight to its end.
    return m_needData && m_needData();
}

ReportDocument BandedReport::layout()
{
    ReportDocument document(pageLayout());
    QList<bool> content;
    ReportLayouter layouter(*this, printTime(), [&](int, ReportPage &&page, bool hasContent) {
        document.pages().append(std::move(page));
        content.append(hasContent);
    });
    while (layouter.step()) {
    }
    markDataUser(nullptr);
    // Blank lines at the end (a grid's empty last rows) do not make a page of their own.
    while (document.pageCount() > 1 && !content.at(document.pageCount() - 1))
        document.pages().removeLast();
    // Counted after the trimming, so "%2" gives the pages that remain; slots on dropped pages are
    // skipped below.
    const int count = document.pageCount();
    for (const ReportLayouter::PageNumberSlot &slot : layouter.pageNumberSlots()) {
        if (slot.page >= count)
            continue;
        QString text = slot.form;
        text.replace(QStringLiteral("%1"), QString::number(slot.page + 1));
        text.replace(QStringLiteral("%2"), QString::number(count));
        document.pages()[slot.page].items[slot.index].text = text;
    }
    return document;
}

bool BandedReport::writePdf(const QString &fileName)
{
    ReportPageStream pages(*this, 1);
    return ReportPainter::writePdf(fileName, pages);
}

bool BandedReport::print(QPrinter &printer)
{
    ReportPageStream pages(*this, 1);
    return ReportPainter::print(printer, pages);
}

int BandedReport::preview(QWidget *parent)
{
    ReportPreview window(*this, parent);
    return Dialogs::exec(window);
}
