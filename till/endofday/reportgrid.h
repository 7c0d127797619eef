#pragma once

#include "till/endofday/reportrows.h"

class QTableWidget;
class QWidget;

// The two-column grid of the X read and the Z report: label 280 and value 68 pixels wide,
// rows 18 pixels high, 13-pixel Arial, whole rows selected, no headers and no scroll bars
// (the Up and Down keys page through it by 26 rows).
namespace ReportGrid {

constexpr int PageStep = 26;

QTableWidget *make(QWidget *parent, const QString &objectName);
void fill(QTableWidget *grid, const ReportRows &rows);
// The rows as the grid shows them.
ReportRows rows(const QTableWidget *grid);
// The selection 26 rows up, not above row 1; or down, not past the last row.
void pageUp(QTableWidget *grid);
void pageDown(QTableWidget *grid);

} // namespace ReportGrid
