#include "office/framework/officeapplication.h"
#include "office/products/costdial/form1.h"

int main(int argc, char **argv)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Prices Manager"));
    return runOfficeProgram<TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
