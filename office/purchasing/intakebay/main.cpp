#include "office/framework/officeapplication.h"
#include "office/purchasing/intakebay/form1.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Intakebay::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
