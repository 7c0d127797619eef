#include "office/framework/officeapplication.h"
#include "office/launcher/insightdeck/insightdeckform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Insightdeck::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
