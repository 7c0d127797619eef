/*
 * Fills a band with elements. The public add methods all go through add(), which appends the
 * element to the band's list and gives it a default font, and then store their own content in it.
 * The caller receives a pointer for further settings, while the band keeps ownership.
 */
#include "platform/report/reportband.h"

// Starts from a fresh QFont, so an earlier setBold() is lost unless bold is passed again.
void ReportElement::setFont(const QString &family, double pointSize, bool bold)
{
    m_font = QFont(family);
    m_font.setPointSizeF(pointSize);
    m_font.setBold(bold);
}

ReportElement *ReportBand::add(ReportElement::Kind kind, const QRectF &rectMm)
{
    // A std::list never moves its nodes, so pointers returned earlier survive this append.
    m_elements.emplace_back(kind, rectMm);
    ReportElement *element = &m_elements.back();
    element->setFont(QStringLiteral("Arial"), 10);
    return element;
}

ReportElement *ReportBand::addLabel(const QRectF &rectMm, const QString &text, Qt::Alignment alignment)
{
    ReportElement *label = add(ReportElement::Kind::Label, rectMm);
    label->setText(text);
    label->setAlignment(alignment);
    return label;
}

ReportElement *ReportBand::addImage(const QRectF &rectMm, const QImage &image)
{
    ReportElement *element = add(ReportElement::Kind::Image, rectMm);
    element->setImage(image);
    return element;
}

ReportElement *ReportBand::addLine(const QRectF &rectMm)
{
    return add(ReportElement::Kind::Line, rectMm);
}

ReportElement *ReportBand::addBarcode(const QRectF &rectMm)
{
    return add(ReportElement::Kind::Barcode, rectMm);
}

ReportElement *ReportBand::addPageNumber(const QRectF &rectMm, const QString &form)
{
    ReportElement *element = add(ReportElement::Kind::PageNumber, rectMm);
    element->setText(form);
    return element;
}

ReportElement *ReportBand::addPrintDateTime(const QRectF &rectMm, const QString &format)
{
    ReportElement *element = add(ReportElement::Kind::PrintDateTime, rectMm);
    element->setText(format);
    return element;
}
