#pragma once

#include "platform/zip/ziparchive.h"

#include <QChar>
#include <QString>
#include <QStringList>

enum class CrunzaOperation { Nothing, Archive, Extract };

// What Crunza is told to do: an operation, a source and a target.
//
// Quoting: blanks separate arguments; a double quote switches quoting on and off, so a quoted
// argument may hold blanks; a backslash is an ordinary character and never escapes a quote
// ("C:\work\tempdb\" in quotes keeps its trailing backslash).
class CrunzaCommandLine
{
public:
    // Splits a command line written as one text.
    static QStringList split(const QString &commandLine);

    // The same rules over the arguments the program was started with, which the caller or the
    // shell has already split: a quote may still be in them (a caller that passed the quotes
    // on), and an argument split inside a quoted part is joined again with a blank.
    static QStringList splitProgramArguments(const QStringList &arguments);

    // Reads already split arguments (without the program name). Paths are taken exactly as
    // given: the file system is case-sensitive, so changing their case would name other files.
    static CrunzaCommandLine parse(const QStringList &arguments);

    // The program's own arguments (without the program name), quoting rules applied.
    static CrunzaCommandLine fromProgramArguments(const QStringList &arguments);

    // The first character of Operation, which alone decides: "a" archives, "e" extracts.
    QChar OperationCode() const;
    CrunzaOperation operation() const;

    QString Operation = QStringLiteral("0");   // argument 1 in lower case; "0" when missing or empty
    QString SourcePath;                        // argument 2
    QString TargetPath;                        // argument 3
    // Argument 4, optional: the most bytes an unpack may write, a whole number above 0.
    qint64 MaxUnpackBytes = ZipLimits::DefaultMaxTotalBytes;
};
