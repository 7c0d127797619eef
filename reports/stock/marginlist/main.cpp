/*
 * Runs the profit listing form as its own program.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/marginlist/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Marginlist::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
