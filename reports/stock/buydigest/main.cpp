#include "office/framework/officeapplication.h"
#include "reports/stock/buydigest/mainform.h"

int main(int argc, char **argv)
{
    return runOfficeProgram<Buydigest::TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
