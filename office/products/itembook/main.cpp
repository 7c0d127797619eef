#include "office/framework/officeapplication.h"
#include "office/products/itembook/form1.h"

int main(int argc, char **argv)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Products File"));
    return runOfficeProgram<TForm1>(argc, argv, Office::TDMDB::BriskoBackOffice);
}
