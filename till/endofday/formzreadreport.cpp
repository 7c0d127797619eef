#include "till/endofday/formzreadreport.h"

#include "till/foundation/dmhws.h"

TFormZReadReport::TFormZReadReport(TDMHWS &hws, QWidget *parent)
    : ReportWindow(hws, QStringLiteral("Z Read"), QStringLiteral("StringGridZRead"), 499, parent)
{
    setObjectName(QStringLiteral("FormZReadReport"));
    setFixedSize(694, 670);
    StringGridZRead = Grid;
}

void TFormZReadReport::ButtonPrintClick()
{
    if (printAgain)
        printAgain();
    m_hws.ParkCursor();
}

void TFormZReadReport::ShowRows(const ReportRows &rows)
{
    ReportGrid::fill(StringGridZRead, rows);
}

ReportRows TFormZReadReport::Rows() const
{
    return ReportGrid::rows(StringGridZRead);
}
