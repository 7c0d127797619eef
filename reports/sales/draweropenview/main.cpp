#include "office/framework/officeapplication.h"
#include "reports/sales/listings/drawereventform.h"

namespace Draweropenview {

// The report of the no-sales of a period.
class TForm1 : public DrawerEventForm
{
public:
    TForm1() : DrawerEventForm(DrawerEventProgram::NoSales()) {}
};

} // namespace Draweropenview

int main(int argc, char **argv)
{
    return runOfficeProgram<Draweropenview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
