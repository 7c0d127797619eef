#pragma once

#include "platform/report/reportband.h"
#include "platform/report/reportdocument.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

class QPrinter;
class QWidget;

struct ReportPageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QSizeF customPaperMm{210, 297};  // paper Custom: width and length as it lies when portrait
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};
    int columns = 1;  // detail and group bands flow down the first column, then the next
    double columnSpacingMm = 0;
    double columnWidthMm = 0;     // 0: the width between the margins shared out among the columns
    bool acrossThenDown = false;  // detail bands fill a row across the columns, then the next row
    bool framed = false;  // a thin frame along the margins of every page
};

// A banded report: the page set-up, the bands with their elements, and the data steps. Laying
// it out runs the before-print step once, then asks the need-data step for one line after the
// other (each answer true = one more detail band), placing bands page by page:
//
//   page header (every page), title (first page), then per line: group footer and group header
//   when the group key changes, the detail band; at the end the last group footer and the
//   summary; the page footer at the bottom of every page.
//
// Title, page header, page footer and summary span the page; detail and group bands flow in
// the page's columns. A band that does not fit the room left moves to the next column or page;
// a band with a stretching label that does not fit is split between its text lines and
// continues there.
//
// The preview, printing and the PDF file lay pages out as they draw them (ReportPageStream):
// one page after the other, holding a few at a time, so a report of any length costs the
// memory of a few pages. A report that prints the page count ("%2") is counted first, without
// keeping its pages. layout() lays out every page at once into a ReportDocument.
class BandedReport
{
public:
    BandedReport();
    virtual ~BandedReport();
    BandedReport(const BandedReport &) = delete;
    BandedReport &operator=(const BandedReport &) = delete;

    ReportPageSetup &pageSetup() { return m_setup; }
    const ReportPageSetup &pageSetup() const { return m_setup; }

    // The band of that kind, made on first use; a report has only the bands it asked for.
    ReportBand &band(BandKind kind);
    bool hasBand(BandKind kind) const;

    // The report's title (the preview window's caption).
    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    void setBeforePrint(std::function<void()> step) { m_beforePrint = std::move(step); }
    // Fills the detail labels with the next line; false when there is none.
    void setNeedData(std::function<bool()> step) { m_needData = std::move(step); }
    // The group key of the line just delivered: a change prints the group footer and header.
    void setGroupKey(std::function<QString()> key) { m_groupKey = std::move(key); }

    // A ready feed: one detail line per row, column c into the label mapped to c; with a group
    // column, a change of its text starts a new group. Replaces need-data and group key.
    void feedTable(const QList<QStringList> &rows, const QHash<int, ReportElement *> &columnLabels,
                   int groupColumn = -1);

    // Optional: where the data steps stand (an invalid value: nowhere to come back to) and going
    // back there. With them a streamed preview lays an earlier page out again from a position
    // kept near it rather than from the first line.
    void setDataMarks(std::function<QVariant()> mark, std::function<void(const QVariant &)> restore)
    {
        m_dataMark = std::move(mark);
        m_dataRestore = std::move(restore);
    }

    // The time the print date and time elements show (now, unless set).
    void setPrintTime(const QDateTime &time) { m_printTime = time; }

    // The paper as it lies, with the margins: its paint rectangle is the printable area.
    QPageLayout pageLayout() const;
    // Runs the data steps and lays out every page, all held at once.
    ReportDocument layout();
    // The print time a run without a set time uses: now.
    QDateTime printTime() const;

    // Lay out page by page and: write a PDF file; print on the printer; show the preview window
    // through the modal-dialog seam (its Print button offers the print dialog, printing to a PDF
    // file too).
    bool writePdf(const QString &fileName);
    bool print(QPrinter &printer);
    int preview(QWidget *parent = nullptr);

    // Whether a band prints the page count ("%2"), which has to be known before the first page.
    bool needsPageCount() const;

private:
    friend class ReportLayouter;
    friend class ReportPageStream;

    // The data steps as the layouter runs them.
    void startData();
    bool nextLine();
    bool hasGroupKey() const { return bool(m_groupKey); }
    QString lineGroupKey() const { return m_groupKey(); }
    bool hasDataMarks() const { return m_dataMark && m_dataRestore; }
    QVariant dataMark() const { return m_dataMark ? m_dataMark() : QVariant(); }
    void restoreData(const QVariant &mark) { m_dataRestore(mark); }
    // Runs of the report share its data steps: the run that moved them last. Another run takes
    // them up again from a kept position or from the start.
    void markDataUser(const void *run) { m_dataUser = run; }
    const void *dataUser() const { return m_dataUser; }

    ReportPageSetup m_setup;
    std::map<BandKind, std::unique_ptr<ReportBand>> m_bands;
    QString m_title;
    std::function<void()> m_beforePrint;
    std::function<bool()> m_needData;
    std::function<QString()> m_groupKey;
    std::function<QVariant()> m_dataMark;
    std::function<void(const QVariant &)> m_dataRestore;
    const void *m_dataUser = nullptr;
    QList<QStringList> m_feedRows;
    int m_feedRow = -1;
    QDateTime m_printTime;
};
