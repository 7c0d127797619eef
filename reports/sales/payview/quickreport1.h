#pragma once

#include "reports/sales/listings/listingparts.h"

namespace Payview {

// Payview's print form: the listings' page (title, dates and logo over no column captions, the
// four totals in the footer) with every grid row from row 0 in eight centred cells, the section
// header rows in bold.
class TQuickReport1 : public ListingPrintForm
{
public:
    TQuickReport1();

protected:
    void BeforePrint() override;
    bool NeedData() override;
};

} // namespace Payview
