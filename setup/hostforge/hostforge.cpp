#include "setup/common/setupprogram.h"
#include "setup/hostforge/mainform.h"

// Hostforge [-load [-silent]]: makes the live and training back-office databases DATARETAIL and
// DATARETAILTRAIN on a PostgreSQL server. Exit code 0 only when both were set up. The password
// is never taken from the command line: it is typed into the window or read from an answer
// file only its owner can read.
int main(int argc, char **argv)
{
    return runSetupProgram(argc, argv, QStringLiteral("Hostforge"),
                           [](const QStringList &arguments, Setup::TDMDB &dm) {
                               return std::make_unique<TMainForm>(arguments, dm);
                           });
}
