#pragma once

#include "platform/report/reportdocument.h"
#include "platform/report/reportlayouter.h"

#include <QDateTime>
#include <QVariant>

#include <deque>
#include <memory>
#include <vector>

class BandedReport;

// A banded report laid out a page at a time as its pages are asked for. It holds the last few
// pages laid out, the page being laid out and, for a report whose data steps can say where they
// stand (BandedReport::setDataMarks), a bounded list of restart positions; so its memory does
// not grow with the report's length. An earlier page is laid out again from the nearest restart
// position before it (from the first line without them); pages are skipped over without
// drawing anything onto them. A page holding only blank lines is handed out only once
// something follows it (at the end such pages are dropped, as layout() drops them).
class ReportPageStream : public ReportPageSource
{
public:
    // keptPages: how many of the pages laid out last stay for asking again (at least 1).
    explicit ReportPageStream(BandedReport &report, int keptPages = 4);
    ~ReportPageStream() override;
    ReportPageStream(const ReportPageStream &) = delete;
    ReportPageStream &operator=(const ReportPageStream &) = delete;

    QPageLayout pageLayout() const override;
    const ReportPage *pageAt(int index) override;
    int knownPageCount() const override { return m_count; }

    // Runs to the end without keeping pages (restart positions are kept on the way): the count.
    int countPages();
    // Runs at most this many pages ahead without keeping them, so a short report's page count
    // is known at once.
    void lookAhead(int pages);

    // The restart positions held (never more than MaxRestartPoints) and the pages between two.
    static constexpr int MaxRestartPoints = 128;
    int restartPointCount() const { return int(m_points.size()); }
    int restartSpacing() const { return m_spacing; }

private:
    struct RestartPoint
    {
        int page;                // the page the step opens
        LayoutPosition position;  // before the step
        QVariant mark;           // the data steps' position before it
    };
    struct Pending
    {
        int index;
        ReportPage page;
        bool recorded;
    };

    bool canContinueTo(int index) const;
    // A fresh run from the best restart position for the page (from the start without one).
    void restartFor(int index, int recordFrom);
    void runTo(int lastOpenPage);
    void stepOnce();
    void takeStep();
    void pageOpening(int index);
    void pageDone(int index, ReportPage &&page, bool hasContent);
    void finalise(int index, ReportPage &&page, bool recorded);
    void endRun();
    const ReportPage *cached(int index) const;

    BandedReport &m_report;
    int m_kept;
    QDateTime m_printTime;
    int m_total = -1;  // the page count the pages print ("%2")
    int m_count = -1;
    std::unique_ptr<ReportLayouter> m_run;
    int m_recordFrom = 0;
    int m_finalised = 0;  // pages of the run that stay: 0 .. m_finalised - 1
    std::deque<Pending> m_pending;
    std::deque<std::pair<int, ReportPage>> m_cache;
    std::vector<RestartPoint> m_points;
    int m_spacing = 1;
    bool m_haveStepStart = false;
    bool m_stepPendingEmpty = false;
    LayoutPosition m_stepPosition;
    QVariant m_stepMark;
};
