#include "office/framework/officeapplication.h"
#include "reports/sales/listings/salelistingform.h"

namespace Markdownview {

// The report of the discounted lines of a period.
class TForm1 : public SaleListingForm
{
public:
    TForm1() : SaleListingForm(SaleListingProgram::Discounts()) {}
};

} // namespace Markdownview

int main(int argc, char **argv)
{
    return runOfficeProgram<Markdownview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
