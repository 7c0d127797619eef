#include "office/framework/officeapplication.h"
#include "reports/sales/dayclose/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
