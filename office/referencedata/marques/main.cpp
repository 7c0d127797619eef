#include "office/framework/officeapplication.h"
#include "office/referencedata/formlisteditor.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<ListEditorProgram<&ListEditorConfig::Marques>>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
