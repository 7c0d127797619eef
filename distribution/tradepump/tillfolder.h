#pragma once

#include "platform/db/dbconnectionsettings.h"
#include "testsupport/programdata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A till's root folder for the tests of the sales sync: its own common application-data folder
// (PROGRAMDATA points at it while the object lives, for this process and the programs it
// starts), SetupPOS.ini, the till's embedded database, the flag files and the log.
class TillFolder
{
public:
    TillFolder();
    ~TillFolder();
    TillFolder(const TillFolder &) = delete;
    TillFolder &operator=(const TillFolder &) = delete;

    QString root() const;                      // ".../Quorlan/briskopos/"
    QString path(const QString &name) const;   // a file or folder in the root (the work folder)
    QString scratch(const QString &name) const;  // a path of the test's own outside the till

    void setSetting(const QString &section, const QString &key, const QString &value);

    // The till's local database "DATARETAIL" with every table of the schema.
    void createTillDatabase();
    DbConnectionSettings tillDatabase() const;
    // An embedded back office in folder: <folder>/DATARETAIL with every table of the schema.
    static DbConnectionSettings createEmbeddedBackOffice(const QString &folder);

    void setIdle(bool idle);  // receipt.txt, as POS writes it

    // A till as Tradepump finds it at work: the settings of its branch (and of its till number
    // when pos is given), its database, idle, and the folder of Tradepump's logs.
    void prepareTill(int branch, int pos = NoTillNumber);
    static constexpr int NoTillNumber = -1;  // the settings' default
    void createExitFlag();
    bool exitFlagExists() const;

    // The log files in logs/tradepump/ and the texts of their entries (the part after the
    // "yyyy-mm-dd hh:nn:ss - " stamp; a line without that stamp is returned whole, marked
    // "UNSTAMPED: ").
    QStringList logFiles() const;
    QStringList logEntries() const;

private:
    QTemporaryDir m_dir;
    ScopedProgramData m_programData;
};
