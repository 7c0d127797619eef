#include "office/purchasing/buyline/ordergrid.h"

#include "office/framework/productpictures.h"
#include "office/purchasing/orderdocument.h"

#include <QImage>
#include <QPixmap>
#include <QTableWidget>

namespace {

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

void FillOrderGrid(QTableWidget *grid, const PurchaseOrder &order, const QString &imagesPath)
{
    grid->setUpdatesEnabled(false);
    grid->clearContents();
    grid->setRowCount(std::max(1, order.lineCount()));
    grid->setHorizontalHeaderLabels({QStringLiteral("Image"), QStringLiteral("PLU"), QStringLiteral("Description"),
                                            QStringLiteral("SKU"), QStringLiteral("Brand"), QStringLiteral("Cost"),
                                            QStringLiteral("Retail"), QStringLiteral("Ord Qty"), QStringLiteral("Del Qty"),
                                            QStringLiteral("OS"), QStringLiteral("Del Date"), QString(), QString(), QString()});
    const int widths[] = {50, 96, 220, 80, 110, 70, 70, 69, 69, 69, 86};
    for (int c = 0; c < ColUnitCost; ++c)
        grid->setColumnWidth(c, widths[c]);
    for (int c = ColUnitCost; c < ColumnCount; ++c)
        grid->setColumnHidden(c, true);
    QFont bold = grid->font();
    bold.setBold(true);
    const QBrush negative(Qt::red), zero(QColor(255, 255, 191)), positive(QColor(221, 255, 221));
    const QBrush white(Qt::white), black(Qt::black);
    for (int row = 0; row < order.lineCount(); ++row) {
        const OrderLine &line = order.line(row);
        const QStringList texts{QString(), line.product.plu, line.product.description, line.product.sku,
                                line.product.brand, line.cost.toText(), line.retail.toText(),
                                QString::number(line.ordered), QString::number(line.delivered),
                                QString::number(line.outstanding()), dateText(line.deliveryDate),
                                line.product.unitCost.toDecimalString(), line.product.unitRetail.toDecimalString(), QString()};
        for (int c = 0; c < ColumnCount; ++c) {
            if (texts.at(c).isEmpty() && c != ColImage)
                continue;
            auto *item = new QTableWidgetItem(texts.at(c));
            if (c >= ColOrdered && c <= ColOutstanding) {
                // Below 0 red, 0 pale yellow, above 0 pale green.
                const qint64 value = texts.at(c).toLongLong();
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setFont(bold);
                item->setBackground(value < 0 ? negative : value == 0 ? zero : positive);
                item->setForeground(value < 0 ? white : black);
            } else if (c == ColCost || c == ColRetail) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            grid->setItem(row, c, item);
        }
        if (!imagesPath.isEmpty()) {
            const QImage image = ProductPictures(imagesPath).pictureOf(line.product.plu);
            if (!image.isNull()) {
                // On white, stretched into the 35 x 35 square the row's height leaves.
                QTableWidgetItem *cell = grid->item(row, ColImage);
                cell->setBackground(white);
                cell->setIcon(QIcon(QPixmap::fromImage(
                    image.scaled(PictureSide, PictureSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
            }
        }
    }
    grid->setUpdatesEnabled(true);
}
