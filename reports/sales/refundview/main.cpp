#include "office/framework/officeapplication.h"
#include "reports/sales/listings/salelistingform.h"

namespace Refundview {

// The report of the returned lines of a period.
class TForm1 : public SaleListingForm
{
public:
    TForm1() : SaleListingForm(SaleListingProgram::Returns()) {}
};

} // namespace Refundview

int main(int argc, char **argv)
{
    return runOfficeProgram<Refundview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
