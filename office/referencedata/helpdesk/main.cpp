#include "office/framework/officeapplication.h"
#include "office/referencedata/formhelpdesk.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<TFormHelpdesk>(argc, argv, Office::TDMDB::BriskoBackOffice);
}
