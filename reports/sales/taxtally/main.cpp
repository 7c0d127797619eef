/*
 * Starts the VAT sales form through the shared office program runner.
 */
#include "office/framework/officeapplication.h"
#include "reports/sales/taxtally/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Taxtally::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
