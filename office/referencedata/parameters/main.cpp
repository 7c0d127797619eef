#include "office/framework/officeapplication.h"
#include "office/referencedata/formparameters.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<TFormParameters>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
