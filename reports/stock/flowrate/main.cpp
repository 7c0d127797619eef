/*
 * Starts the sell-through form as a program of its own.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/flowrate/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Flowrate::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
