/*
 * Starts the till audit form through the shared office program runner.
 */
#include "office/framework/officeapplication.h"
#include "reports/sales/drawercheck/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Drawercheck::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
