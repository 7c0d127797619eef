#pragma once

#include "platform/report/reportdocument.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// The print preview: one page at a time with page buttons, zoom, and Print, which opens the
// print dialog (printers, or a PDF file) through the modal-dialog seam.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(ReportDocument document, const QString &title, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    const ReportDocument &document() const { return m_document; }

    void showPage(int index);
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

private:
    void refresh();

    ReportDocument m_document;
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
