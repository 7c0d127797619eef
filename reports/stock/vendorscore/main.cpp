/*
 * Runs the supplier performance form as an office program.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/vendorscore/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Vendorscore::TMainForm>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
