/*
 * Starts the Grossview form through the office framework's common program runner.
 */
#include "office/framework/officeapplication.h"
#include "reports/sales/grossview/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Grossview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
