/*
 * Runs the PLU sales report form as its own program.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/itemtally/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Itemtally::TMainForm>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
