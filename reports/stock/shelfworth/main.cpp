/*
 * Starts the Shelfworth main form as an office program.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/shelfworth/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Shelfworth::TMainForm>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
