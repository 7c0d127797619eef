#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

// The one way a test changes PROGRAMDATA, the common application-data folder every program
// finds its settings, databases and logs under: while the object lives PROGRAMDATA names the
// folder given (or a fresh temporary folder of the test's own), so tests running at the same
// time never share a file; the earlier value (or its absence) comes back at the end. Programs
// the test starts inherit the folder.
class ScopedProgramData
{
public:
    // A fresh temporary folder, removed at the end.
    ScopedProgramData() : ScopedProgramData(QString()) {}
    // The folder given (made when missing); the test owns it.
    explicit ScopedProgramData(const QString &folder)
        : m_wasSet(qEnvironmentVariableIsSet("PROGRAMDATA")), m_previous(qgetenv("PROGRAMDATA"))
        , m_folder(folder.isEmpty() ? m_temporary.path() : QDir::cleanPath(folder))
    {
        QDir().mkpath(m_folder);
        qputenv("PROGRAMDATA", m_folder.toLocal8Bit());
    }
    ~ScopedProgramData()
    {
        if (m_wasSet)
            qputenv("PROGRAMDATA", m_previous);
        else
            qunsetenv("PROGRAMDATA");
    }
    ScopedProgramData(const ScopedProgramData &) = delete;
    ScopedProgramData &operator=(const ScopedProgramData &) = delete;

    bool isValid() const { return !m_folder.isEmpty() && QDir(m_folder).exists(); }
    QString path() const { return m_folder; }
    // A path inside the folder: filePath("Quorlan/briskopos/").
    QString filePath(const QString &name) const { return m_folder + u'/' + name; }
    // The till's root folder, "<PROGRAMDATA>/Quorlan/briskopos/".
    QString tillRoot() const { return filePath(QStringLiteral("Quorlan/briskopos/")); }
    // The back office's settings folder, "<PROGRAMDATA>/Quorlan/BriskoBO/".
    QString officeFolder() const { return filePath(QStringLiteral("Quorlan/BriskoBO/")); }

private:
    bool m_wasSet;
    QByteArray m_previous;
    QTemporaryDir m_temporary;
    QString m_folder;
};
