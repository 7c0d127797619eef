#pragma once

#include <QString>

// The flag files between POS and the sales sync Tradepump, in the till's work folder:
// - receipt.txt, holding the line "syncok": the till is idle, so Tradepump may copy sales.
//   It is there except while a sale is tendered and while the manager menu is open.
// - xExitTradepump.txt, empty: POS has ended; Tradepump ends too and deletes it.
// POS writes them, Tradepump reads them, and the tests of both use this one definition.
class SyncFlags
{
public:
    static const QString IdleFileName;  // "receipt.txt"
    static const QString ExitFileName;  // "xExitTradepump.txt"

    explicit SyncFlags(const QString &workFolder);

    // True writes receipt.txt afresh, false deletes it (a missing file is no error). False
    // with the reason in error when the file could not be written or deleted.
    bool SetIdle(bool idle, QString *error = nullptr);
    // Creates the empty stop flag; false when it could not be created.
    bool WriteExitFlag();

    bool IsIdle() const;           // receipt.txt is there
    bool ExitFlagExists() const;
    void RemoveExitFlag();         // a missing file is no error

    QString idleFile() const;
    QString exitFile() const;

private:
    QString m_workFolder;
};
