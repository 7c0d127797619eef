/*
 * Starts the office program with Heapwatch's TForm1 as its form.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/heapwatch/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Heapwatch::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
