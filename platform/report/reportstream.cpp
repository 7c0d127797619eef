#include "platform/report/reportstream.h"

#include "platform/report/bandedreport.h"

#include <algorithm>
#include <climits>

ReportPageStream::ReportPageStream(BandedReport &report, int keptPages)
    : m_report(report), m_kept(std::max(1, keptPages)), m_printTime(report.printTime())
{
    if (m_report.needsPageCount())
        m_total = countPages();
}

ReportPageStream::~ReportPageStream()
{
    // The data steps are no longer this run's.
    if (m_run && m_report.dataUser() == m_run.get())
        m_report.markDataUser(nullptr);
}

QPageLayout ReportPageStream::pageLayout() const
{
    return m_report.pageLayout();
}

const ReportPage *ReportPageStream::cached(int index) const
{
    // Only pages known to stay: a blank page waiting for what follows is not handed out yet.
    for (const auto &[page, content] : m_cache) {
        if (page == index)
            return &content;
    }
    return nullptr;
}

const ReportPage *ReportPageStream::pageAt(int index)
{
    if (index < 0 || (m_count >= 0 && index >= m_count))
        return nullptr;
    if (const ReportPage *page = cached(index))
        return page;
    const int recordFrom = std::max(0, index - m_kept + 1);
    if (canContinueTo(index))
        m_recordFrom = std::max(m_recordFrom, recordFrom);
    else
        restartFor(index, recordFrom);
    m_run->setRecordFrom(m_recordFrom);
    while (m_finalised <= index && !m_run->position().ended)
        stepOnce();
    if (m_count >= 0 && index >= m_count)
        return nullptr;
    return cached(index);
}

bool ReportPageStream::canContinueTo(int index) const
{
    if (!m_run || m_report.dataUser() != m_run.get() || m_run->position().ended)
        return false;
    const LayoutPosition &position = m_run->position();
    for (const Pending &pending : m_pending) {
        if (pending.index == index)
            return pending.recorded;
    }
    if (!position.started || index > position.page)
        return true;
    // The open page must be the one asked for and be recorded.
    return position.open && index == position.page && index >= m_recordFrom;
}

void ReportPageStream::restartFor(int index, int recordFrom)
{
    const RestartPoint *point = nullptr;
    for (const RestartPoint &candidate : m_points) {
        if (candidate.page <= index)
            point = &candidate;
    }
    m_run = std::make_unique<ReportLayouter>(m_report, m_printTime, [this](int page, ReportPage &&content, bool hasContent) {
        pageDone(page, std::move(content), hasContent);
    });
    m_run->setPageTotal(m_total);
    m_run->setPageOpening([this](int page) { pageOpening(page); });
    m_pending.clear();
    if (point) {
        m_run->setPosition(point->position);
        m_report.restoreData(point->mark);
        m_report.markDataUser(m_run.get());
        // The step taken up again closes the page before the restart page, which stays blank.
        m_finalised = point->page - 1;
        m_recordFrom = std::max(recordFrom, point->page);
    } else {
        m_finalised = 0;
        m_recordFrom = recordFrom;
    }
    m_run->setRecordFrom(m_recordFrom);
}

int ReportPageStream::countPages()
{
    runTo(INT_MAX);
    return m_count;
}

void ReportPageStream::lookAhead(int pages)
{
    runTo(pages);
}

void ReportPageStream::runTo(int lastOpenPage)
{
    if (m_count >= 0)
        return;
    if (!m_run || m_report.dataUser() != m_run.get() || m_run->position().ended)
        restartFor(m_points.empty() ? 0 : m_points.back().page, INT_MAX);
    m_recordFrom = INT_MAX;
    m_run->setRecordFrom(m_recordFrom);
    while (!m_run->position().ended && m_run->position().page < lastOpenPage)
        stepOnce();
}

void ReportPageStream::stepOnce()
{
    try {
        takeStep();
    } catch (...) {
        // A step that failed half way leaves nothing to go on from: the next page starts afresh.
        m_report.markDataUser(nullptr);
        m_run.reset();
        m_pending.clear();
        throw;
    }
}

void ReportPageStream::takeStep()
{
    // Where the run stands is kept before a step that may open a restart page.
    const LayoutPosition &position = m_run->position();
    m_haveStepStart = false;
    if (m_report.hasDataMarks() && position.started && position.open && (position.page + 1) % m_spacing == 0) {
        m_stepMark = m_report.dataMark();
        if (m_stepMark.isValid()) {
            m_stepPosition = position;
            m_stepPendingEmpty = m_pending.empty();
            m_haveStepStart = true;
        }
    }
    m_run->step();
    if (m_run->position().ended)
        endRun();
}

void ReportPageStream::pageOpening(int index)
{
    if (!m_haveStepStart || !m_stepPendingEmpty || index != m_stepPosition.page + 1 || index % m_spacing != 0)
        return;
    if (!m_points.empty() && index <= m_points.back().page)
        return;
    m_points.push_back({index, m_stepPosition, m_stepMark});
    if (int(m_points.size()) <= MaxRestartPoints)
        return;
    // Full: every other position goes, and from now on they are twice as far apart.
    m_spacing *= 2;
    std::erase_if(m_points, [this](const RestartPoint &point) { return point.page % m_spacing != 0; });
}

void ReportPageStream::pageDone(int index, ReportPage &&page, bool hasContent)
{
    const bool recorded = index >= m_recordFrom;
    if (!hasContent) {
        m_pending.push_back({index, recorded ? std::move(page) : ReportPage(), recorded});
        return;
    }
    while (!m_pending.empty()) {
        Pending blank = std::move(m_pending.front());
        m_pending.pop_front();
        finalise(blank.index, std::move(blank.page), blank.recorded);
    }
    finalise(index, std::move(page), recorded);
}

void ReportPageStream::finalise(int index, ReportPage &&page, bool recorded)
{
    m_finalised = index + 1;
    if (!recorded || cached(index))
        return;
    m_cache.emplace_back(index, std::move(page));
    while (int(m_cache.size()) > m_kept)
        m_cache.pop_front();
}

void ReportPageStream::endRun()
{
    // Blank pages at the end are dropped, but a report always has its first page.
    if (m_finalised == 0 && !m_pending.empty()) {
        Pending first = std::move(m_pending.front());
        finalise(first.index, std::move(first.page), first.recorded);
    }
    m_pending.clear();
    m_count = m_finalised;
    m_report.markDataUser(nullptr);
}
