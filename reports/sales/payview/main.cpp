#include "office/framework/officeapplication.h"
#include "reports/sales/payview/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Payview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
