#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// Tests: a copy of Storeforge in a folder of its own, so that its answer file possetup.ini lies
// beside it and never in the programs' folder of the build.
class StoreforgeCopy
{
public:
    StoreforgeCopy()
    {
        QDir().mkpath(programFolder());
        QFile::copy(QStringLiteral(STOREFORGE_PATH), program());
    }

    bool isValid() const { return QFile::exists(program()); }
    QString programFolder() const { return m_folder.filePath(QStringLiteral("programs")); }
    QString program() const { return programFolder() + QStringLiteral("/Storeforge"); }

    void writeAnswers(const QByteArray &text) const
    {
        QFile file(programFolder() + QStringLiteral("/possetup.ini"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }

    // Runs the copy unattended; false when it did not end within two minutes.
    bool run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program(), arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // The program's own lines; Qt may add notes of its own about the environment.
        const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n');
        errorOutput.clear();
        for (const QString &line : lines) {
            if (line.startsWith(QStringLiteral("Storeforge: ")) || (!errorOutput.isEmpty() && !line.isEmpty()))
                errorOutput += line + u'\n';
        }
        return true;
    }

    int exitCode = -1;
    QString errorOutput;  // from the first line the program wrote itself

private:
    QTemporaryDir m_folder;
};
