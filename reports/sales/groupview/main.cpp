/*
 * Hands the Groupview form type to runOfficeProgram and returns its result.
 */
#include "office/framework/officeapplication.h"
#include "reports/sales/groupview/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Groupview::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
