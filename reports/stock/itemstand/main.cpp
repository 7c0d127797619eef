/*
 * Hands the command line to runOfficeProgram, with TMainForm as the form.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/itemstand/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Itemstand::TMainForm>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
