#include "tools/demoshop/demoshop.h"

#include <QCoreApplication>
#include <QTextStream>

// DemoShop <folder>: makes a demo shop in <folder> and says where everything is.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Usage: DemoShop <folder>\n";
        return 2;
    }
    DemoShop shop(args.at(1));
    if (!shop.create()) {
        err << "The demo shop could not be made: " << shop.errorText() << "\n";
        return 1;
    }
    out << "Demo shop made.\n"
        << "  Settings folder (PROGRAMDATA): " << shop.programDataFolder() << "\n"
        << "  Till root (SetupPOS.ini, till databases): " << shop.tillRootFolder() << "\n"
        << "  Back-office databases: " << shop.backOfficeFolder() << "\n";
    return 0;
}
