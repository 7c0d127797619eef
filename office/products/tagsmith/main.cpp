/*
 * Starts TForm1 as an office program, its display name set before runOfficeProgram is called.
 */
#include "office/framework/officeapplication.h"
#include "office/products/tagsmith/form1.h"

int main(int argc, char **argv)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Ticket Printer"));
    return runOfficeProgram<TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
}
