#include "tools/demoshop/demoshop.h"

#include <QCoreApplication>
#include <QTextStream>

// DemoShop <folder> [none|simulator|library|files]: makes a demo shop in <folder>, its till
// with the card terminal named (none by default), and says where everything is.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const int cardTerminal = DemoShop::cardTerminalType(args.value(2));
    if (args.size() < 2 || args.size() > 3 || cardTerminal < 0) {
        err << "Usage: DemoShop <folder> [none|simulator|library|files]\n";
        return 2;
    }
    DemoShop shop(args.at(1), cardTerminal);
    if (!shop.create()) {
        err << "The demo shop could not be made: " << shop.errorText() << "\n";
        return 1;
    }
    out << "Demo shop made.\n"
        << "  Settings folder (PROGRAMDATA): " << shop.programDataFolder() << "\n"
        << "  Till root (SetupPOS.ini, till databases): " << shop.tillRootFolder() << "\n"
        << "  Back-office databases: " << shop.backOfficeFolder() << "\n"
        << "  Card terminal (PDQTypeID " << cardTerminal << "), file exchange: " << shop.cardTerminalSettingsFile() << "\n";
    return 0;
}
