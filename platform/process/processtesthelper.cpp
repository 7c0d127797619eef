// A tiny program the process tests start as if it were one of the system's programs.
//   record <file> [arguments...]   writes its working folder and arguments, one a line
//   exit <code>                    ends with that exit code
//   refuse <text>                  writes text to its error output and ends with code 1
//   waitfor <go file> <file>       waits until the go file exists, then writes "done" (after a
//                                  minute without it, "gave up")
//   crash <key>                    becomes the first instance of key and dies without cleaning up
//   second <key> <folder>          0 when it is the first instance of key in folder; otherwise
//                                  asks the running one to show itself and ends with 5
#include "platform/process/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

void writeLines(const QString &fileName, const QStringList &lines)
{
    // Written whole or not at all, so the test never reads half a file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(3);
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);

    if (mode == QLatin1String("record") && args.size() >= 2) {
        writeLines(args[1], QStringList{QDir::currentPath()} + args.mid(2));
        return 0;
    }
    if (mode == QLatin1String("exit") && args.size() == 2)
        return args[1].toInt();
    if (mode == QLatin1String("refuse") && args.size() == 2) {
        std::fprintf(stderr, "%s\n", qPrintable(args[1]));
        return 1;
    }
    if (mode == QLatin1String("waitfor") && args.size() == 3) {
        // Bounded so that a failing test cannot leave this program behind for ever.
        for (int i = 0; i < 6000 && !QFile::exists(args[1]); ++i)
            QThread::msleep(10);
        writeLines(args[2], {QFile::exists(args[1]) ? QStringLiteral("done") : QStringLiteral("gave up")});
        return 0;
    }
    if (mode == QLatin1String("second") && args.size() == 3) {
        SingleInstance instance(args[1], args[2]);
        if (instance.isFirstInstance())
            return 0;
        instance.askRunningInstanceToShow();
        return 5;
    }
    if (mode == QLatin1String("crash") && args.size() == 2) {
        SingleInstance instance(args[1]);
        std::_Exit(instance.isFirstInstance() ? 0 : 4);
    }
    return 2;
}
