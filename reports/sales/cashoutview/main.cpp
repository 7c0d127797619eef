#include "office/framework/officeapplication.h"
#include "reports/sales/listings/drawereventform.h"

namespace Cashoutview {

// The report of the pay-outs of a period.
class TForm1 : public DrawerEventForm
{
public:
    TForm1() : DrawerEventForm(DrawerEventProgram::Payouts()) {}
};

} // namespace Cashoutview

int main(int argc, char **argv)
{
    return runOfficeProgram<Cashoutview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
