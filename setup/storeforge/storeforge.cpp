#include "setup/common/setupprogram.h"
#include "setup/storeforge/mainform.h"

// Storeforge [-load [any]]: makes the live and training embedded databases of a till or of a
// single-machine back office. Exit code 0 only when every database asked for was set up.
int main(int argc, char **argv)
{
    return runSetupProgram(argc, argv, QStringLiteral("Storeforge"),
                           [](const QStringList &arguments, Setup::TDMDB &dm) {
                               return std::make_unique<TMainForm>(arguments, dm);
                           });
}
