/*
 * Starts the Crewtally program by handing its form type to the shared office start-up, whose
 * result becomes the exit code.
 */
#include "office/framework/officeapplication.h"
#include "reports/sales/crewtally/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Crewtally::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
