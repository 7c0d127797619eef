#pragma once

#include "office/purchasing/sendback/returnstore.h"
#include "platform/report/bandedreport.h"

#include <QImage>

// The printed documents of the returns program, on the banded report engine.

// "Returns To Supplier": every return, one line each with its totals, and the totals of all of
// them in the page header; A4 landscape.
class ReturnsListReport : public BandedReport
{
public:
    explicit ReturnsListReport(const QList<ReturnSummary> &returns);

    // The nine texts of a return's line.
    static QStringList lineTexts(const ReturnSummary &summary);
};

// "RETURN TO SUPPLIER": the note that goes with the goods, one line per PLU with a box to tick
// and the signing fields on every page; A4 landscape.
class ReturnNoteReport : public BandedReport
{
public:
    ReturnNoteReport(const SupplierReturn &ret, const ReturnsAddress &address, const QImage &logo = QImage());

    // The nine texts of a note line (the last one empty: the box).
    static QStringList lineTexts(const ReturnLine &line);
};
