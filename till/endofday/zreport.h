#pragma once

#include "common/takings/takingsfigures.h"
#include "core/money.h"
#include "till/endofday/reportrows.h"

// What was declared at the Z read, as the edits show it after Confirm.
struct ZDeclared
{
    QString openingFloat;  // the float edit's text, "-1.00" when none was declared
    Money cash;
    Money cards;
    Money cheques;
};

// The Z report: an empty first row (the grid the X read prepares, with no section switched
// on), then the financial, theory, banking and declaration rows of the period's sums.
class ZReport
{
public:
    static ReportRows Rows(const TakingsFigures &takings, const ZDeclared &declared);
};
