#include "office/framework/officeapplication.h"
#include "reports/sales/listings/salelistingform.h"

namespace Tokenview {

// The report of the gift vouchers sold in a period.
class TForm1 : public SaleListingForm
{
public:
    TForm1() : SaleListingForm(SaleListingProgram::GiftVouchers()) {}
};

} // namespace Tokenview

int main(int argc, char **argv)
{
    return runOfficeProgram<Tokenview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
