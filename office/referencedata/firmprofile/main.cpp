#include "office/framework/officeapplication.h"
#include "office/referencedata/formfirmprofile.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<TFormFirmprofile>(argc, argv, Office::TDMDB::BriskoBackOffice);
}
