/*
 * Runs TForm1 through the shared office start-up and returns its result.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/staleseek/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Staleseek::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
