#include "office/framework/officeapplication.h"
#include "reports/stock/bestworst/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Bestworst::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
