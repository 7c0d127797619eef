#include "office/framework/officeapplication.h"
#include "reports/sales/listings/salelistingform.h"

namespace Manualkeyview {

// The report of the open-department lines of a period.
class TForm1 : public SaleListingForm
{
public:
    TForm1() : SaleListingForm(SaleListingProgram::OpenDepartments()) {}
};

} // namespace Manualkeyview

int main(int argc, char **argv)
{
    return runOfficeProgram<Manualkeyview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
