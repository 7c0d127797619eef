#pragma once

#include "core/masterdatadelivery.h"
#include "platform/files/paths.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class DbSession;
class TDMHWS;
class TWaitClass;

// The till's master-data update at start-up. The back office delivers its master tables as
// table files packed into harvester.zip in the till's poll folder, and writes updateok.txt
// there once the delivery is complete. At the next start, before the till opens its database,
// the archive is unpacked with Crunza and the local copies of the tables are replaced.
//
// Crunza unpacks into a folder of its own, limited to the till's PollMaxUnpackMB; only the
// expected table files are taken from there, and a refusal is logged with Crunza's reason.
// A table file is read only as the one plain table it must hold, a value that does not fit its
// column refuses the delivery, and so does a STAFF without rows.
//
// The tables are replaced in one transaction of a session of the update's own, only after
// every expected file has been unpacked and checked, so a bad delivery leaves the local
// database exactly as it was, and the till goes on selling from it. Only a delivery whose
// content is at fault (entries that do not hold the sizes they declare, damaged table files)
// is set aside, under a name of its own for the support person (trying it again at every start
// would fail the same way); when the till itself could not apply it (no Crunza, a delivery
// larger than its PollMaxUnpackMB or than the room on its disk, its database could not be
// opened, locked or written: full, read-only, an I/O error, or is itself damaged), the
// delivery stays and the next start tries again, and the cashier is told why. Either way the cashier is told that the new data was not
// applied.
// When the till takes its branch's own prices (GFIsBSPrice), they are written into the fresh
// PRODUCTS before the delivery is used up, so a till never sells from a delivery whose branch
// prices were lost on the way.
//
//     const auto result = TMasterDataUpdate(*DMHWS).UpdateFromPoll();
class TMasterDataUpdate
{
public:
    enum class Result {
        NoDelivery,  // no settings, or no complete delivery waiting: nothing was done
        Updated,     // the delivery was applied and used up
        NotApplied   // the cashier was told; the till goes on with the data it had
    };

    // The tables of a delivery, in the order in which their files are checked.
    static const QStringList &Tables() { return MasterDataDelivery::tables(); }
    static inline const QString &FlagFileName = MasterDataDelivery::FlagFileName;
    static inline const QString &ArchiveFileName = MasterDataDelivery::ArchiveFileName;
    static inline const QString &ArchiveTool = MasterDataDelivery::ArchiveTool;  // beside the till program
    static const QString UnpackFolderName; // "unpack.tmp" in the poll folder, while unpacking
    // A damaged archive is renamed to "harvester-damaged-<yyyyMMdd-hhmmss>.zip" in the poll folder.
    static QString SetAsideName(const QDateTime &when);

    // What the update asks of the till's own machine; tests put faults in its place. Left
    // empty, the disk and the till's embedded database are asked.
    struct TillSide
    {
        // The bytes free on the disk that holds folder; -1 when not known.
        std::function<qint64(const QString &folder)> freeBytes;
        // Connects session to the till's database in folder; throws when it cannot.
        std::function<void(DbSession &session, const QString &folder)> openDatabase;
    };

    // The update logs and shows its messages through hws, which also holds the settings.
    // Crunza is looked for in programsFolder only.
    explicit TMasterDataUpdate(TDMHWS &hws, QString programsFolder = Paths::programsFolder(), TillSide tillSide = {});

    // Applies a waiting delivery; see Result. Shows the busy window while it works.
    Result UpdateFromPoll();

    // For every product with a price of its own at the branch (BRANCHSTOCK.BSRETAIL_PRICE
    // above 0), that price becomes PRODUCTS.RETAIL_PRICE; other products keep theirs. One
    // transaction; returns the number of products changed. Throws DbError.
    static int ApplyBranchPrices(DbSession &session, int branchId);

private:
    void removeTableFiles(const QString &pollFolder) const;
    void unpackArchive(const QString &pollFolder) const;
    void checkTableFiles(TWaitClass &wait, const QString &pollFolder) const;
    void replaceLocalTables(const QString &pollFolder) const;
    // Throws the till's fault when its own database is damaged.
    void requireSoundDatabase(DbSession &session, const QString &copyFailed) const;
    QString setAside(const QString &pollFolder) const;
    // tillFault: why the till itself could not apply the delivery (it tries again at the next
    // start); empty when the delivery was damaged.
    void tellNotApplied(TWaitClass &wait, const QString &reason, const QString &keptAs, const QString &tillFault) const;

    TDMHWS &m_hws;
    QString m_programsFolder;
    TillSide m_tillSide;
};
