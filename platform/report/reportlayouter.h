#pragma once

#include "platform/report/reportdocument.h"

#include <QDateTime>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class BandedReport;

// One line of a label's text as it will be drawn.
struct TextLine
{
    QString text;
    double heightMm = 0;
};

// Where a run of a report stands between two data lines: the open page and the place on it, the
// group. Plain values, so a run can be taken up again from a kept position.
struct LayoutPosition
{
    bool started = false;  // the before-print step has run and the first page is open
    bool ended = false;    // the last line, the group footer and the summary are placed
    int page = -1;         // the last page opened
    bool open = false;     // and whether it is still open
    bool pageHasContent = false;
    int column = 0;
    double rowHeight = 0;
    double y = 0;
    double columnTop = 0;
    double pageMaxY = 0;
    double bodyBottom = 0;
    bool inGroup = false;
    QString groupKey;
};

// Places the bands of one run of a report onto pages, one data line per step(). Each page is
// handed to the page sink when it is complete; pages below recordFrom are placed without
// keeping anything drawn on them (counting and skipping forward), so a run holds one page at a
// time. A page's texts "%2" take the page count given (pageTotal); without one, a document
// fills them in at its end (pageNumberSlots).
class ReportLayouter
{
public:
    // index, the page (empty when not recorded), whether it shows more than its header and footer
    using PageSink = std::function<void(int index, ReportPage &&page, bool hasContent)>;
    // The page about to open (a restart point can be taken just before the step that opens it).
    using PageOpening = std::function<void(int index)>;

    ReportLayouter(BandedReport &report, const QDateTime &printTime, PageSink sink);

    void setPosition(const LayoutPosition &position) { m_position = position; }
    const LayoutPosition &position() const { return m_position; }
    void setRecordFrom(int page) { m_recordFrom = page; }
    void setPageTotal(int total) { m_pageTotal = total; }
    void setPageOpening(PageOpening opening) { m_opening = std::move(opening); }

    // One data line with its group bands, or the end (the first call runs the before-print
    // step). False once the run has ended.
    bool step();

    struct PageNumberSlot
    {
        int page;
        int index;
        QString form;
    };
    const std::vector<PageNumberSlot> &pageNumberSlots() const { return m_pageNumbers; }

private:
    bool recording() const { return m_position.page >= m_recordFrom; }
    const ReportBand *visibleBand(BandKind kind) const;
    double left(bool flowing) const;
    void newPage();
    void place(BandKind kind);
    void placeFixed(const ReportBand &band);
    void finishPage();
    void placeBand(const ReportBand &band, bool flowing);
    void placeAcross(const ReportBand &band);
    void advanceBy(double height);
    void nextColumnOrPage(bool flowing);
    void emitBand(const ReportBand &band, bool flowing, double top, double height, const ReportElement *continuation,
                  const QList<TextLine> &lines, const ReportElement *pieceOf = nullptr);

    BandedReport &m_report;
    PageSink m_sink;
    PageOpening m_opening;
    QDateTime m_printTime;
    QPageLayout m_pageLayout;
    QSizeF m_paper;
    QMarginsF m_margins;
    int m_columns = 1;
    double m_spacing = 0;
    double m_fullWidth = 0;
    double m_columnWidth = 0;
    bool m_acrossThenDown = false;
    int m_recordFrom = 0;
    int m_pageTotal = -1;
    LayoutPosition m_position;
    ReportPage m_page;
    std::vector<PageNumberSlot> m_pageNumbers;
};
