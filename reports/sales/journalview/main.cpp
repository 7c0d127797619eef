#include "office/framework/officeapplication.h"
#include "reports/sales/listings/salelistingform.h"

namespace Journalview {

// The report of every sale line of a period.
class TForm1 : public SaleListingForm
{
public:
    TForm1() : SaleListingForm(SaleListingProgram::Transactions()) {}
};

} // namespace Journalview

int main(int argc, char **argv)
{
    return runOfficeProgram<Journalview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
