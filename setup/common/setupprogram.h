#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SetupForm;

namespace Setup {
class TDMDB;
}

// The main() of a setup program: starts Qt (drawing off screen where there is no display, as
// an installer may start it), prints the messages of a -load run on the standard error output
// (UnattendedMessages), shows the program's window and returns its exit code.
int runSetupProgram(int argc, char **argv, const QString &programName,
                    const std::function<std::unique_ptr<SetupForm>(const QStringList &, Setup::TDMDB &)> &makeForm);
