/*
 * Hands Marginmix's main form type to the shared office start-up and returns its result as the
 * exit code.
 */
#include "office/framework/officeapplication.h"
#include "reports/stock/marginmix/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Marginmix::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
