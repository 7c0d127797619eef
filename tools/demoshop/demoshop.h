#pragma once

#include <QString>
#include <QStringList>

// Makes a demo shop in one folder: the common application-data folder with the till's
// SetupPOS.ini and the back office's SetupMUBO.ini, an embedded back-office database (live and
// training) made by the database setup from the schema, with the demo data added, and a till
// database for each, made the same way, that receives its master data as table files, the way
// a data poll delivers it.
//
//   <root>/programdata/Quorlan/briskopos/          till root: SetupPOS.ini, DATARETAIL/, DATARETAILTRAIN/
//   <root>/programdata/Quorlan/BriskoBO/           SetupMUBO.ini, harvester/Tills.txt naming the till
//   <root>/programdata/Quorlan/BriskoBO/labels/    the sample label layouts (*.LBL) and background
//   <root>/backoffice/DATARETAIL/, DATARETAILTRAIN/  embedded back-office databases
//   <root>/backoffice/Images/                       pictures shared with the tills
class DemoShop
{
public:
    // cardTerminal: the till's PDQTypeID (0 none, 1 simulator, 2 terminal library, 3 file
    // exchange with PdqResponder).
    explicit DemoShop(const QString &rootFolder, int cardTerminal = 0);

    // "simulator", "library" or "files" as PDQTypeID 1, 2 or 3; "none" or empty 0; -1 otherwise.
    static int cardTerminalType(const QString &name);
    // The till's file-exchange settings (pdq_commidea_ociusforpc.ini in the till's work folder).
    QString cardTerminalSettingsFile() const;

    // Builds the shop afresh (an existing one in the folder is replaced). Returns false with
    // errorText() set when something fails.
    bool create();
    // Whether a shop has been made in the folder (its settings and back-office database).
    bool exists() const;
    // Gives an existing shop's till the card terminal of the constructor, keeping everything
    // else (sales, polls, settings). Returns false with errorText() set when it cannot.
    bool chooseCardTerminal();
    // Whether the back office gets the sample takings of addDemoSales (on unless turned off).
    void setSampleTakings(bool on) { m_sampleTakings = on; }
    const QString &errorText() const { return m_errorText; }

    QString programDataFolder() const;
    QString tillRootFolder() const;
    QString backOfficeFolder() const;

private:
    void createDatabases(const QString &root);
    void addDemoRows(const QString &databaseName);
    void deliverMasterData(const QString &databaseName);
    void writeSettings();
    void copySampleLabels();
    bool writeCardTerminalSettings();

    QString m_root;
    int m_cardTerminal = 0;
    QString m_errorText;
    bool m_sampleTakings = true;
};
