#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include "platform/barcode/ean13barcode.h"

#include <functional>
#include <list>

// One thing drawn in a band. Positions and sizes are millimetres from the band's top-left corner
// (for bands that flow in columns: from the column's left edge).
class ReportElement
{
public:
    enum class Kind { Label, Image, Line, PageNumber, PrintDateTime, Barcode };

    ReportElement(Kind kind, const QRectF &rectMm) : m_kind(kind), m_rect(rectMm) {}

    Kind kind() const { return m_kind; }
    const QRectF &rect() const { return m_rect; }
    void setRect(const QRectF &rectMm) { m_rect = rectMm; }

    // Label text; for Barcode the twelve digits of its EAN-13; for PageNumber the form ("%1" the page, "%2" the page count, default "Page %1");
    // for PrintDateTime the QDateTime format (default "yyyy-MM-dd hh:mm:ss").
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // The font as the form names it (family, points, bold); the engine draws the free font that
    // ReportFonts maps the family to.
    const QFont &font() const { return m_font; }
    void setFont(const QString &family, double pointSize, bool bold = false);
    void setBold(bool bold) { m_font.setBold(bold); }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // A stretching label grows its band to hold all of its (wrapped) text.
    bool stretches() const { return m_stretches; }
    void setStretches(bool stretches) { m_stretches = stretches; }

    // Image: a null image draws nothing. Drawn within the rectangle keeping its proportions.
    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }

    // Image: stretched to fill the rectangle rather than keeping its proportions.
    bool stretched() const { return m_stretched; }
    void setStretched(bool stretched) { m_stretched = stretched; }
    // Label: text beyond the rectangle is cut off (a fixed-size box on a label).
    bool clipped() const { return m_clipped; }
    void setClipped(bool clipped) { m_clipped = clipped; }
    // Label: a one-line text wider than the rectangle is cut at its width, ending in "…", so a
    // long name never runs into the next column.
    bool elides() const { return m_elides; }
    void setElides(bool elides) { m_elides = elides; }

    // Barcode: turned by the angle (degrees, counter-clockwise), the digits printed under it.
    int angle() const { return m_angle; }
    void setAngle(int degrees) { m_angle = degrees; }
    bool showsDigits() const { return m_showDigits; }
    void setShowsDigits(bool show) { m_showDigits = show; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    Kind m_kind;
    QRectF m_rect;
    QString m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_stretches = false;
    QImage m_image;
    bool m_stretched = false;
    bool m_clipped = false;
    bool m_elides = false;
    int m_angle = 0;
    bool m_showDigits = false;
    bool m_visible = true;
};

enum class BandKind { Title, PageHeader, PageFooter, GroupHeader, GroupFooter, Detail, Summary };

// A horizontal strip of a page holding elements. Elements keep their addresses for the band's
// life, so a report keeps pointers to its labels and fills them in its data steps.
class ReportBand
{
public:
    explicit ReportBand(BandKind kind) : m_kind(kind) {}
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double heightMm) { m_height = heightMm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // A label in Arial 10 (see ReportElement for the rest).
    ReportElement *addLabel(const QRectF &rectMm, const QString &text = QString(),
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    ReportElement *addImage(const QRectF &rectMm, const QImage &image = QImage());
    // A line from the rectangle's top-left to its bottom-right corner (height 0: horizontal).
    ReportElement *addLine(const QRectF &rectMm);
    // An EAN-13 barcode filling the rectangle; an empty text or one that makes no EAN-13
    // draws nothing.
    ReportElement *addBarcode(const QRectF &rectMm);
    ReportElement *addPageNumber(const QRectF &rectMm, const QString &form = QStringLiteral("Page %1"));
    ReportElement *addPrintDateTime(const QRectF &rectMm,
                                    const QString &format = QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    const std::list<ReportElement> &elements() const { return m_elements; }

    // Runs just before the band is laid out (a group footer sets its totals here).
    void setBeforePrint(std::function<void()> step) { m_beforePrint = std::move(step); }
    void runBeforePrint() const
    {
        if (m_beforePrint)
            m_beforePrint();
    }

private:
    ReportElement *add(ReportElement::Kind kind, const QRectF &rectMm);

    BandKind m_kind;
    double m_height = 5.0;
    bool m_visible = true;
    std::list<ReportElement> m_elements;
    std::function<void()> m_beforePrint;
};
