#pragma once

#include <QString>
#include <QStringList>

// The outside receipt print module: a program in the folder prtmod/ beside the till's programs,
// named by the setting StdPrtExeName. The till hands it one receipt at a time in an INI file
// (prtmod/rcttmp<Type>.ini in the work folder) and waits until it has finished with it.
//
// The module is only ever found by its bare file name directly inside prtmod/ (a name holding a
// path finds nothing) and is started without a shell, with the hand-off file as its single
// argument and the programs' folder as its current folder.
class PrintModule
{
public:
    // What the till tells the module about one receipt.
    struct HandOff
    {
        QString type;        // "Transaction", "NoSale", ...
        QString code;        // the receipt's identifier
        bool hasBarcode = false;
        QString logo;        // <images>/logo.jpg, whether or not it exists
        QStringList lines;   // header lines, then the receipt's lines
    };

    enum class Outcome { NotFound, NotStarted, Finished, TimedOut };

    static constexpr int defaultTimeLimitMs = 120000;

    PrintModule(const QString &programsFolder, const QString &fileName);

    // The module's folder: <programs>/prtmod.
    QString Folder() const;
    // The module's full path; empty when there is none of that bare name in prtmod/.
    QString Resolve() const;
    bool IsPresent() const { return !Resolve().isEmpty(); }

    // <work folder>/prtmod/rcttmp<type>.ini
    static QString HandOffPath(const QString &dataPath, const QString &type);
    // Replaces the file with the hand-off: [head] Type, Code, HasBarcode, Logo; [rct] count,
    // line0 .. line<count-1>. A line break inside a line is written as a blank. False with
    // error set when the file cannot be written.
    static bool WriteHandOff(const QString &path, const HandOff &handOff, QString *error);

    // Starts the module on the hand-off file and waits for it, at most timeLimitMs; a module
    // still running then is stopped.
    Outcome Run(const QString &handOffPath, int timeLimitMs = defaultTimeLimitMs) const;

private:
    QString m_programsFolder;
    QString m_fileName;
};
