#include "office/framework/officeapplication.h"
#include "office/purchasing/buyline/form1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("PURCHASE ORDERS"));
    return runOfficeProgram<TForm1>(argc, argv, Office::TDMDB::BriskoBackOffice);
}
