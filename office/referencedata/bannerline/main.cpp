#include "office/framework/officeapplication.h"
#include "office/referencedata/formbannerline.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<TFormBannerline>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
