#pragma once

#include "distribution/crunza/crunzacommandline.h"
#include "platform/zip/ziparchive.h"

#include <QObject>
#include <QString>

// One run of Crunza: packs a folder or unpacks an archive as the command line says and tells
// how far it has got. It knows nothing of the window, so it runs without a screen.
class CrunzaRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int ExitSucceeded = 0;   // done, or nothing was asked
    static constexpr int ExitFailed = 1;

    explicit CrunzaRun(CrunzaCommandLine commandLine, QObject *parent = nullptr);

    const CrunzaCommandLine &commandLine() const { return m_commandLine; }

    // Runs the operation and returns the exit code. Callers judge the outcome by what is on
    // disk; the code and message() are there for whoever wants to know why.
    int run();

    // Why the run failed, or a note when nothing was asked; empty after a success.
    QString message() const { return m_message; }

signals:
    // Percentages, truncated to whole numbers.
    void fileProgress(const QString &fileName, int percent);
    void overallProgress(int percent);

private:
    int archive();
    int extract();
    ZipProgressCallback reporter();
    int finish(bool ok, const QString &message);

    CrunzaCommandLine m_commandLine;
    QString m_message;
};
