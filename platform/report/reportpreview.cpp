/*
 * A dialog that shows one page at a time from m_pages, which is either the source of a finished
 * document or a stream that lays pages out on demand. The navigation and zoom buttons run through
 * guarded into showPage, showLastPage or setZoom; these change m_page or m_zoom and end in
 * refresh, which draws the page and updates labels and buttons. m_report is set only for a
 * streamed preview, and document and printDocument choose their way by which of the two modes
 * applies. Page pointers belong to m_pages and may lapse when another page is asked for.
 */
#include "platform/report/reportpreview.h"

#include "platform/messages/messages.h"
#include "platform/report/bandedreport.h"
#include "platform/report/reportstream.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <limits>

ReportPreview::ReportPreview(ReportDocument document, const QString &title, QWidget *parent)
    : QDialog(parent), m_document(std::make_unique<ReportDocument>(std::move(document)))
{
    // m_document is declared before m_pages, so on destruction the source goes before the document
    // it came from.
    m_pages = m_document->source();
    build(title);
}

ReportPreview::ReportPreview(BandedReport &report, QWidget *parent) : QDialog(parent), m_report(&report)
{
    auto stream = std::make_unique<ReportPageStream>(report);
    // Must come before build, whose first page label shows the count if this run reached the end.
    // The run records no pages; the first page is laid out anew when refresh asks for it.
    stream->lookAhead(LookAheadPages);
    m_pages = std::move(stream);
    build(report.title());
}

ReportPreview::~ReportPreview() = default;

const ReportDocument &ReportPreview::document() const
{
    // Empty only in a streamed preview, so m_report is set here. The whole layout is made on first
    // request and then kept, which is why the member is mutable.
    if (!m_document)
        m_document = std::make_unique<ReportDocument>(m_report->layout());
    return *m_document;
}

// Shared by both constructors and called last in them, because it ends in refresh and that needs
// m_pages.
void ReportPreview::build(const QString &title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Print Preview") : title);
    auto *bar = new QHBoxLayout;
    m_first = new QPushButton(QStringLiteral("|<"), this);
    m_prior = new QPushButton(QStringLiteral("<"), this);
    m_next = new QPushButton(QStringLiteral(">"), this);
    m_last = new QPushButton(QStringLiteral(">|"), this);
    m_pageLabel = new QLabel(this);
    m_zoomOut = new QPushButton(QStringLiteral("Zoom -"), this);
    m_zoomIn = new QPushButton(QStringLiteral("Zoom +"), this);
    m_zoomLabel = new QLabel(this);
    m_print = new QPushButton(QStringLiteral("Print..."), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    // The order of this list is the order on the bar. The casts give buttons and labels the one
    // type that the list needs.
    for (QWidget *widget : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_prior), static_cast<QWidget *>(m_pageLabel),
                            static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_last), static_cast<QWidget *>(m_zoomOut),
                            static_cast<QWidget *>(m_zoomLabel), static_cast<QWidget *>(m_zoomIn), static_cast<QWidget *>(m_print)})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(m_close);

    m_pageImage = new QLabel;
    m_pageImage->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pageImage);
    // The label grows with the view, so a small page sits centred; a larger one gets scroll bars.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll);

    // Pages are laid out as they are shown: a failure is reported, never let into the event loop.
    connect(m_first, &QPushButton::clicked, this, [this] { guarded([this] { showPage(0); }); });
    connect(m_prior, &QPushButton::clicked, this, [this] { guarded([this] { showPage(m_page - 1); }); });
    connect(m_next, &QPushButton::clicked, this, [this] { guarded([this] { showPage(m_page + 1); }); });
    connect(m_last, &QPushButton::clicked, this, [this] { guarded([this] { showLastPage(); }); });
    // Equal factors let one step out undo one step in. From 1.0, six steps in give about 3.81 and
    // the seventh stops at the limit of 4.0.
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { guarded([this] { setZoom(m_zoom * 1.25); }); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { guarded([this] { setZoom(m_zoom / 1.25); }); });
    // Not wrapped in guarded, since printDocument guards the printing itself.
    connect(m_print, &QPushButton::clicked, this, [this] { printDocument(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    // Maximised; the screen's size also where no window manager maximises it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    else
        resize(1000, 760);
    setWindowState(windowState() | Qt::WindowMaximized);
    refresh();
}

void ReportPreview::showPage(int index)
{
    // With three pages, asking for index 7 makes the source run to its end and return null; the
    // count is then 3 and index 2 is shown.
    m_page = std::max(0, index);
    // Past the end of a report whose length was not known: the end is known now.
    if (m_page > 0 && !m_pages->pageAt(m_page))
        m_page = std::max(0, m_pages->knownPageCount() - 1);
    refresh();
}

void ReportPreview::showLastPage()
{
    if (auto *stream = dynamic_cast<ReportPageStream *>(m_pages.get())) {
        struct WaitCursor
        {
            WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
            // Restored by a destructor so that the cursor also comes back when counting throws.
            ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
        } wait;
        // Returns at once if the count is known already.
        stream->countPages();
    }
    showPage(m_pages->knownPageCount() - 1);
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    refresh();
}

bool ReportPreview::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    const int count = m_pages->knownPageCount();
    // A count of -1 (not known yet) or 0 gives no usable upper bound, so the range is left open.
    dialog.setMinMax(1, count > 0 ? count : std::numeric_limits<int>::max());
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return false;
    // Stays false when laying out or printing throws, as guarded then ends before the assignment.
    bool printed = false;
    guarded([&] {
        if (!m_report) {
            printed = ReportPainter::print(printer, *m_pages);
            return;
        }
        // A run of its own, page by page; the preview's pages are laid out again when next shown.
        ReportPageStream pages(*m_report, 1);
        // This run leaves the report's data user cleared, which is how the preview's own stream
        // sees that it cannot continue and must restart.
        printed = ReportPainter::print(printer, pages);
    });
    return printed;
}

bool ReportPreview::guarded(const std::function<void()> &step)
{
    // showPage changes m_page before the page is laid out, so the old index is kept here and put
    // back on failure.
    const int page = m_page;
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        m_page = page;
        const QString message = QString::fromLocal8Bit(error.what());
        if (m_failure)
            m_failure(message);
        else
            Messages::show(QStringLiteral("The report could not be laid out: ") + message, QString(), MessageKind::Error);
    }
    return false;
}

void ReportPreview::refresh()
{
    m_shown = m_pages->pageAt(m_page);
    // Resolution carries the zoom: 1.25 renders at 120 dpi.
    if (m_shown)
        m_pageImage->setPixmap(QPixmap::fromImage(ReportPainter::renderPage(*m_shown, ReportPainter::paperSizeMm(m_pages->pageLayout()), 96.0 * m_zoom)));
    // Whether a next page exists is known by laying it out (it is kept for the next step).
    const bool hasNext = m_shown && m_pages->pageAt(m_page + 1);
    // Asking for the next page may have pushed this one out of the stream's cache, so the pointer
    // is fetched again.
    m_shown = m_pages->pageAt(m_page);
    const int count = m_pages->knownPageCount();
    // An empty source reads "Page 0 of 0"; a negative count means not known yet and leaves the
    // total out.
    if (count >= 0)
        m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(count ? m_page + 1 : 0).arg(count));
    else
        m_pageLabel->setText(QStringLiteral("Page %1").arg(m_page + 1));
    m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(hasNext);
    // Depends on a next page rather than on the count, so it also works while the count is
    // unknown.
    m_last->setEnabled(hasNext);
}
