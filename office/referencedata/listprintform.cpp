#include "office/referencedata/listprintform.h"

#include <QHash>

#include <algorithm>

namespace {

const QString FormFont = QStringLiteral("Arial");
constexpr double Inset = 2;  // text keeps clear of the page frame
constexpr double TitleHeight = 10;
constexpr double HeadingTop = 12;
constexpr double HeadingHeight = 5;
constexpr double HeaderHeight = 19;
constexpr double DetailHeight = 4;
constexpr double FooterHeight = 8;

Qt::Alignment alignmentOf(const ListPrintColumn &column)
{
    return (column.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
}

} // namespace

TListPrintForm::TListPrintForm(const ListPrint &print)
{
    setTitle(print.title);
    pageSetup().orientation = print.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    pageSetup().framed = true;
    const double width = (print.landscape ? 297.0 : 210.0) - pageSetup().marginsMm.left() - pageSetup().marginsMm.right();
    const double inner = width - 2 * Inset;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(HeaderHeight);
    QRLabelTitle = header.addLabel(QRectF(Inset, 2, inner, TitleHeight), print.title);
    QRLabelTitle->setFont(FormFont, 18, true);

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(DetailHeight);
    QHash<int, ReportElement *> columnLabels;
    double x = Inset;
    for (int index = 0; index < print.columns.size(); ++index) {
        const ListPrintColumn &column = print.columns.at(index);
        // A little room between columns; the last one ends at the inner edge.
        const double cellWidth = std::min(column.widthMm, Inset + inner - x) - 1;
        ReportElement *heading = header.addLabel(QRectF(x, HeadingTop, cellWidth, HeadingHeight), column.heading,
                                                 alignmentOf(column));
        heading->setFont(FormFont, 8, true);
        HeadingLabels << heading;
        ReportElement *cell = detail.addLabel(QRectF(x, 0, cellWidth, DetailHeight), QString(), alignmentOf(column));
        cell->setFont(FormFont, 7);
        cell->setWordWrap(true);
        cell->setStretches(true);
        DetailLabels << cell;
        columnLabels.insert(index, cell);
        x += column.widthMm;
    }
    header.addLine(QRectF(0, HeaderHeight - 1, width, 0));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(FooterHeight);
    footer.addLine(QRectF(0, 1, width, 0));
    footer.addPrintDateTime(QRectF(Inset, 2.5, 60, 5))->setFont(FormFont, 7);
    ReportElement *pageNumber = footer.addPageNumber(QRectF(width - Inset - 60, 2.5, 60, 5), QStringLiteral("Page %1 of %2"));
    pageNumber->setFont(FormFont, 7);
    pageNumber->setAlignment(Qt::AlignRight | Qt::AlignTop);

    feedTable(print.rows, columnLabels);
}

void PreviewListPrint(const ListPrint &print, QWidget *parent)
{
    TListPrintForm form(print);
    form.preview(parent);
}
