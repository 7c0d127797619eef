#include "office/framework/officeapplication.h"
#include "reports/sales/aisleview/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Aisleview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
