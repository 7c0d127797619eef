#include "office/framework/officeapplication.h"
#include "reports/stock/restockadvisor/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Restockadvisor::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
