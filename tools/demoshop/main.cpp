#include "tools/demoshop/demoshop.h"

#include <QCoreApplication>
#include <QTextStream>

// DemoShop [--keep] <folder> [none|simulator|library|files]: makes a demo shop in <folder>, its
// till with the card terminal named (none by default), and says where everything is. With
// --keep a shop already there is kept with its sales and polls: only a card terminal named is
// set on it.
namespace {

// The till's card terminal in a line, with the file exchange's settings only where there is one.
QString cardTerminalLine(const DemoShop &shop, int type)
{
    static const char *const names[] = {"none", "simulator", "terminal library", "file exchange"};
    QString line = QStringLiteral("Card terminal: %1 (PDQTypeID %2)").arg(QLatin1String(names[type])).arg(type);
    if (type == 3)
        line += QStringLiteral(", its settings: ") + shop.cardTerminalSettingsFile();
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool keep = !args.isEmpty() && args.first() == QLatin1String("--keep");
    if (keep)
        args.removeFirst();
    const int cardTerminal = DemoShop::cardTerminalType(args.value(1));
    if (args.isEmpty() || args.size() > 2 || cardTerminal < 0) {
        err << "Usage: DemoShop [--keep] <folder> [none|simulator|library|files]\n";
        return 2;
    }
    DemoShop shop(args.at(0), cardTerminal);
    if (keep && shop.exists()) {
        if (args.size() == 2 && !shop.chooseCardTerminal()) {
            err << "The card terminal could not be set: " << shop.errorText() << "\n";
            return 1;
        }
        out << "Demo shop kept (with its sales and polls): " << shop.programDataFolder() << "\n";
        if (args.size() == 2)
            out << "  Changed: " << cardTerminalLine(shop, cardTerminal) << "\n";
        return 0;
    }
    if (!shop.create()) {
        err << "The demo shop could not be made: " << shop.errorText() << "\n";
        return 1;
    }
    out << "Demo shop made.\n"
        << "  Settings folder (PROGRAMDATA): " << shop.programDataFolder() << "\n"
        << "  Till root (SetupPOS.ini, till databases): " << shop.tillRootFolder() << "\n"
        << "  Back-office databases: " << shop.backOfficeFolder() << "\n"
        << "  " << cardTerminalLine(shop, cardTerminal) << "\n";
    return 0;
}
