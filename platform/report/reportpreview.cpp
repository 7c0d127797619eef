#include "platform/report/reportpreview.h"

#include "platform/messages/messages.h"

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

ReportPreview::ReportPreview(ReportDocument document, const QString &title, QWidget *parent)
    : QDialog(parent), m_document(std::move(document))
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
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_prior, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(m_document.pageCount() - 1); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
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
    m_page = std::clamp(index, 0, std::max(0, m_document.pageCount() - 1));
    refresh();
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
    dialog.setMinMax(1, std::max(1, m_document.pageCount()));
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return false;
    return m_document.print(printer);
}

void ReportPreview::refresh()
{
    const int count = m_document.pageCount();
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(count ? m_page + 1 : 0).arg(count));
    m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    if (count)
        m_pageImage->setPixmap(QPixmap::fromImage(m_document.renderPage(m_page, 96.0 * m_zoom)));
}
