#include "office/framework/officeapplication.h"
#include "office/referencedata/formsuppliers.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Suppliers::TFormSuppliers>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
