#include "office/framework/officeapplication.h"
#include "office/referencedata/formdepartments.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<TFormDepartments>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
