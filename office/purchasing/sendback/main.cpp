/*
 * Runs the returns window as an office program until it closes.
 */
#include "office/framework/officeapplication.h"
#include "office/purchasing/sendback/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Sendback::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
