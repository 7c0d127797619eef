#pragma once

#include "reports/shell/printforms.h"

#include <QDate>
#include <QList>

#include <functional>
#include <QString>

class DbFields;
class DbQuery;
class QLabel;
class QWidget;
class ReportGrid;

// How a listing writes a column's cells.
enum class CellKind { Date, Time, Text, Integer, Money, NegatedMoney, StaffName };

// One column of a listing's grid: its header, the result column it shows, how it is written,
// its width (0: the grid's default) and whether its cells are coloured by their sign.
struct ListingColumn
{
    QString header;
    QString field;
    CellKind kind = CellKind::Text;
    int width = 0;
    bool signColoured = false;
};

// A slot of a listing's print form: the grid column it carries (-1: an empty slot) and its
// alignment in the page header and the detail band.
struct PrintSlot
{
    int column = -1;
    Qt::Alignment alignment = Qt::AlignHCenter;
    Qt::Alignment detailAlignment = Qt::AlignHCenter;
};

// A cell of a column written from the current result row: dates as short dates, times
// "HH:mm:ss", money "0.00" (NegatedMoney: the stored amount with its sign turned), StaffName
// SURNAME, ", " and FIRST_NAME, the rest as stored.
QString ListingCellText(const DbFields &row, const ListingColumn &column);

// Sets up a listing's grid: the column count, every cell empty, the headers in row 0, the widths,
// rows + 1 rows.
void InitListingGrid(ReportGrid &grid, const QList<ListingColumn> &columns, int columnCount, int defaultWidth, int rows);

// Writes the rows of the query's result into the grid set up for them (row i of the result into
// grid row i + 1), calling eachRow on every result row after its cells are written; false, and the
// grid left alone, when the result has no row.
bool FillListingGrid(ReportGrid &grid, DbQuery &query, const QList<ListingColumn> &columns, int columnCount,
                     int defaultWidth, const std::function<void()> &eachRow);

// The print form of the listings (the ReportForm skeleton, counter from 0, A4 landscape, one
// column of detail lines): the title, "Start Date:" and "End Date:" with the dates and the logo
// in the page header above one bold header label per slot (the header text of its grid column
// from row 0); one label per slot in the detail band, each as wide as its grid column's share
// and its text cut with "…" where longer; the page number, the print date and time, the title
// and the program's totals with their captions in the page footer.
class ListingPrintForm : public ReportForm
{
public:
    // Without column captions the page header ends under the dates.
    ListingPrintForm(const QList<PrintSlot> &printSlots, const QStringList &footerCaptions, bool columnCaptions = true);

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
    // The values beside the footer captions, in their order.
    QList<ReportElement *> FooterValues;

    // The slots' widths across the page, in millimetres, for the grid's columns.
    static QList<double> SlotWidths(const QList<PrintSlot> &printSlots, const ReportGrid *grid);

protected:
    void BeforePrint() override;

private:
    QList<PrintSlot> m_printSlots;
    QList<ReportElement *> m_slotHeaders;  // empty without column captions
    QList<ReportElement *> m_slotCells;
    ReportElement *m_footerTitle = nullptr;
};

// Hands a listing run to its print form and opens the preview: the grid, the title, the texts
// of the total panels for the footer values, the run's dates as short dates, the images folder
// and the logo setting.
void PrintListing(ListingPrintForm &form, const ReportGrid *grid, const QString &title, const QList<QLabel *> &totals,
                  const QDate &start, const QDate &end, QWidget *parent);

// The print form of the matrix reports (Clockview, Crewtrend; the ReportForm skeleton, counter
// from 0, A4 landscape): the title and the logo, any extra header labels the program adds
// (returned by AddHeaderLabel), one bold caption per grid column from row 0, and the grid rows
// from row 1 to the last, each cell centred in its column's width; the print date and time, the
// title and the page number in the footer. Widths are the screen's pixels.
class GridPrintForm : public ReportForm
{
public:
    GridPrintForm(const QList<int> &columnPixels, bool frameLines);

    // A label of the page header's second line, at the given pixel offset.
    ReportElement *AddHeaderLabel(int leftPixels, int widthPixels, const QString &text = QString());

protected:
    void BeforePrint() override;

private:
    ReportElement *m_footerTitle = nullptr;
};
