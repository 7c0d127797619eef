#pragma once

#include <QString>

class PurchaseOrder;
class QTableWidget;

// The columns of the order grid; the last three are hidden.
enum OrderGridColumn { ColImage, ColPlu, ColDescription, ColSku, ColBrand, ColCost, ColRetail, ColOrdered, ColDelivered,
                       ColOutstanding, ColDeliveryDate, ColUnitCost, ColUnitRetail, ColEmpty, ColumnCount };

// The side of a product's picture in the grid, in pixels.
constexpr int PictureSide = 35;

// Shows the order's lines in Buyline's order grid: the fourteen columns with their headers and
// widths, the quantities coloured by their sign, and each product's picture from imagesPath
// (none when it is empty).
void FillOrderGrid(QTableWidget *grid, const PurchaseOrder &order, const QString &imagesPath);
