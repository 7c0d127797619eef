#pragma once

#include "platform/report/reportdocument.h"

#include <QDialog>

#include <functional>
#include <memory>

class BandedReport;
class QLabel;
class QPushButton;
class QScrollArea;

// The print preview: one page at a time with page buttons, zoom, and Print, which opens the
// print dialog (printers, or a PDF file) through the modal-dialog seam.
//
// Over a banded report the preview opens on the first page at once and lays further pages out
// as they are shown, holding only a few (ReportPageStream); the page count shows once known
// ("Page 3", then "Page 3 of 40"), at once for a short report. Print lays the report out again
// page by page onto the printer.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    // The pages of a document laid out already.
    ReportPreview(ReportDocument document, const QString &title, QWidget *parent = nullptr);
    // A report laid out page by page; the report must outlive the window.
    explicit ReportPreview(BandedReport &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Pages a streamed preview runs ahead at opening to learn a short report's page count.
    static constexpr int LookAheadPages = 50;

    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    // The page count, -1 while not known.
    int knownPageCount() const { return m_pages->knownPageCount(); }
    // The page shown, as laid out.
    const ReportPage *shownPage() const { return m_shown; }
    // Every page at once (a streamed report is laid out whole for it): what tests compare.
    const ReportDocument &document() const;

    void showPage(int index);
    void showLastPage();  // lays out to the end when the count is not known yet
    void setZoom(double zoom);  // 1.0 = real size on a 96 dpi screen

    QPushButton *firstButton() const { return m_first; }
    QPushButton *priorButton() const { return m_prior; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *lastButton() const { return m_last; }
    QPushButton *zoomInButton() const { return m_zoomIn; }
    QPushButton *zoomOutButton() const { return m_zoomOut; }
    QPushButton *printButton() const { return m_print; }
    QLabel *pageLabel() const { return m_pageLabel; }

    // Offers the print dialog and prints the document when it is accepted; whether it printed.
    bool printDocument();

    // A page that cannot be laid out while the window is open (its data failed to read): the
    // failure is handed here and the page shown stays. By default shown as an error message.
    void setFailureHandler(std::function<void(const QString &message)> handler) { m_failure = std::move(handler); }

private:
    void build(const QString &title);
    // Runs a step of the window, handing a failure to the failure handler.
    bool guarded(const std::function<void()> &step);
    void refresh();

    std::function<void(const QString &message)> m_failure;
    BandedReport *m_report = nullptr;
    mutable std::unique_ptr<ReportDocument> m_document;
    std::unique_ptr<ReportPageSource> m_pages;
    const ReportPage *m_shown = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
    QPushButton *m_first;
    QPushButton *m_prior;
    QPushButton *m_next;
    QPushButton *m_last;
    QPushButton *m_zoomOut;
    QPushButton *m_zoomIn;
    QPushButton *m_print;
    QPushButton *m_close;
    QLabel *m_pageLabel;
    QLabel *m_zoomLabel;
    QLabel *m_pageImage;
    QScrollArea *m_scroll;
};
