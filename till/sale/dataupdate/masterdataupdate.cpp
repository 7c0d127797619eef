#include "till/sale/dataupdate/masterdataupdate.h"

#include "common/dialogs/waitclass.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbstoragefault.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/tablefiles.h"
#include "platform/process/programrunner.h"
#include "platform/zip/ziparchive.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

namespace {

// Ends an update that cannot go on. The text is for the log and the support person; the
// delivery is at fault unless the till itself could not apply it.
struct UpdateFailure
{
    QString text;
    bool deliveryAtFault = true;
    QString why;  // for the cashier when the till itself is at fault
};

UpdateFailure tillAtFault(const QString &text, const QString &why)
{
    return UpdateFailure{text, false, why};
}

UpdateFailure deliveryAtFault(const QString &text)
{
    return UpdateFailure{text, true, QString()};
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString tableFileName(const QString &table)
{
    return QFileInfo(TableFiles::fileName(QString(), table)).fileName();
}

// Crunza's own words from its error output, without what the libraries under it wrote there.
QString crunzaReason(const QString &errorOutput)
{
    const QString mark = TMasterDataUpdate::ArchiveTool + QStringLiteral(": ");
    const qsizetype at = errorOutput.indexOf(mark);
    return at < 0 ? errorOutput : errorOutput.mid(at + mark.size());
}

// A delivery without staff would leave a till nobody can sign on to.
void requireStaff(DbSession &session)
{
    DbQuery query(session, QStringLiteral("SELECT COUNT(*) AS STAFF_COUNT FROM STAFF"));
    query.open();
    if (query.integer(QStringLiteral("STAFF_COUNT")) == 0)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The delivery was refused: its table STAFF holds nobody."));
}

} // namespace

const QString TMasterDataUpdate::UnpackFolderName = QStringLiteral("unpack.tmp");

TMasterDataUpdate::TMasterDataUpdate(TDMHWS &hws, QString programsFolder, TillSide tillSide)
    : m_hws(hws)
    , m_programsFolder(std::move(programsFolder))
    , m_tillSide(std::move(tillSide))
{
    if (!m_tillSide.freeBytes)
        m_tillSide.freeBytes = [](const QString &folder) {
            const QStorageInfo disk(folder);
            return disk.isValid() ? disk.bytesAvailable() : qint64(-1);
        };
    if (!m_tillSide.openDatabase)
        m_tillSide.openDatabase = [](DbSession &session, const QString &folder) {
            session.connect(DbConnectionSettings::embedded(folder));
        };
}

TMasterDataUpdate::Result TMasterDataUpdate::UpdateFromPoll()
{
    const TPOSSetupClass *settings = m_hws.Settings.get();
    if (!settings || !settings->IsLoaded())
        return Result::NoDelivery;
    const QString pollFolder = settings->GetPollPath();
    // The flag is written only once the archive is complete; its content does not matter.
    if (!QFile::exists(Paths::join(pollFolder, FlagFileName)))
        return Result::NoDelivery;

    TWaitClass wait;
    wait.Show(QStringLiteral("Updating database..."));
    try {
        // Files left by an earlier delivery must never pass for this one's.
        removeTableFiles(pollFolder);
        unpackArchive(pollFolder);
        checkTableFiles(wait, pollFolder);
        replaceLocalTables(pollFolder);
    } catch (const UpdateFailure &failure) {
        removeTableFiles(pollFolder);
        const QString keptAs = failure.deliveryAtFault ? setAside(pollFolder) : QString();
        tellNotApplied(wait, failure.text, keptAs, failure.deliveryAtFault ? QString() : failure.why);
        return Result::NotApplied;
    }
    removeTableFiles(pollFolder);
    QFile::remove(Paths::join(pollFolder, ArchiveFileName));
    QFile::remove(Paths::join(pollFolder, FlagFileName));
    wait.Close();
    return Result::Updated;
}

int TMasterDataUpdate::ApplyBranchPrices(DbSession &session, int branchId)
{
    // Inside the update it joins the transaction that replaces the tables; on its own it has one.
    std::optional<DbTransaction> transaction;
    if (!session.inTransaction())
        transaction.emplace(session);
    DbQuery query(session, QStringLiteral(
        "UPDATE PRODUCTS SET RETAIL_PRICE = ("
        " SELECT MAX(BRANCHSTOCK.BSRETAIL_PRICE) FROM BRANCHSTOCK"
        " WHERE BRANCHSTOCK.PLU = PRODUCTS.PLU AND BRANCHSTOCK.BRANCH_ID = :PRICE_BRANCH"
        " AND BRANCHSTOCK.BSRETAIL_PRICE > 0)"
        " WHERE EXISTS (SELECT 1 FROM BRANCHSTOCK"
        " WHERE BRANCHSTOCK.PLU = PRODUCTS.PLU AND BRANCHSTOCK.BRANCH_ID = :ROW_BRANCH"
        " AND BRANCHSTOCK.BSRETAIL_PRICE > 0)"));
    query.bindValue(QStringLiteral(":PRICE_BRANCH"), branchId);
    query.bindValue(QStringLiteral(":ROW_BRANCH"), branchId);
    query.exec();
    if (transaction)
        transaction->commit();
    return query.rowsAffected();
}

void TMasterDataUpdate::removeTableFiles(const QString &pollFolder) const
{
    // A file that cannot be deleted shows up later, as a damaged or out-of-date delivery.
    for (const QString &table : Tables())
        QFile::remove(TableFiles::fileName(pollFolder, table));
}

void TMasterDataUpdate::unpackArchive(const QString &pollFolder) const
{
    // Unpacked into a fresh folder of its own, from which only the expected table files are
    // taken: whatever else the archive holds never reaches the poll folder. When Crunza
    // refuses the archive (or cannot run) nothing is taken, so the first table file is missing.
    const QString unpackFolder = Paths::join(pollFolder, UnpackFolderName);
    QDir(unpackFolder).removeRecursively();
    if (!QDir().mkpath(unpackFolder))
        throw tillAtFault(QStringLiteral("Cannot create the folder ") + unpackFolder,
                          QStringLiteral("the folder ") + QDir::toNativeSeparators(unpackFolder)
                              + QStringLiteral(" could not be made"));
    // The till's own bounds (the room on its disk, its PollMaxUnpackMB) are the till's fault,
    // not the delivery's, as long as the delivery's entries hold the sizes they declare: such a
    // delivery is kept and applied once the bound is mended. Headers that declare what the
    // entries do not hold are the delivery's own fault.
    const QString archive = Paths::join(pollFolder, ArchiveFileName);
    const qint64 needed = ZipArchive::unpackedSize(archive);
    const auto requireTrueSizes = [&] {
        const QString damage = ZipArchive::checkDeclaredSizes(archive);
        if (!damage.isEmpty())
            throw deliveryAtFault(QStringLiteral("The delivery's archive does not hold what it declares: ") + damage);
    };
    const auto checkRoom = [&] {
        const qint64 free = m_tillSide.freeBytes(pollFolder);
        if (needed > 0 && free >= 0 && free < needed) {
            requireTrueSizes();
            throw tillAtFault(QStringLiteral("Not enough room on the disk to unpack the delivery: %1 bytes needed, %2 free")
                                  .arg(needed)
                                  .arg(free),
                              QStringLiteral("there is not enough room on the disk to unpack it (%1 MB needed, %2 MB free)")
                                  .arg(megabytes(needed), megabytes(free)));
        }
    };
    const int boundMB = std::max(m_hws.Settings->PollMaxUnpackMB, 1);
    const qint64 limit = qint64(boundMB) << 20;
    if (needed > limit) {
        requireTrueSizes();
        throw tillAtFault(QStringLiteral("The delivery unpacks to %1 bytes, more than PollMaxUnpackMB=%2 allows")
                              .arg(needed)
                              .arg(boundMB),
                          QStringLiteral("it unpacks to %1 MB, more than this till allows (PollMaxUnpackMB=%2 in "
                                         "SetupPOS.ini)")
                              .arg(megabytes(needed))
                              .arg(boundMB));
    }
    checkRoom();
    const ProgramRunner::Result run = ProgramRunner::runProgramForResult(
        ArchiveTool,
        {QStringLiteral("e"), archive, unpackFolder + QLatin1Char('/'),
         QString::number(limit)},
        pollFolder, m_programsFolder);
    if (run.outcome == ProgramRunner::Outcome::Finished && run.exitCode == 0)
        for (const QString &table : Tables()) {
            const QString name = tableFileName(table);
            const QString unpacked = Paths::findCaseInsensitive(unpackFolder, name);
            if (!unpacked.isEmpty() && QFileInfo(unpacked).isFile())
                QFile::rename(unpacked, Paths::join(pollFolder, name));
        }
    QDir(unpackFolder).removeRecursively();
    // A till without its archive tool keeps the delivery: it is not the delivery's fault.
    if (run.outcome != ProgramRunner::Outcome::Finished)
        throw tillAtFault(ArchiveTool + QStringLiteral(" could not be started."),
                          QStringLiteral("the archive tool ") + ArchiveTool + QStringLiteral(" could not be started"));
    if (run.exitCode != 0) {
        m_hws.LogException(ArchiveTool + QStringLiteral(" refused the delivery: ") + crunzaReason(run.errorOutput));
        checkRoom();
    }
}

void TMasterDataUpdate::checkTableFiles(TWaitClass &wait, const QString &pollFolder) const
{
    for (const QString &table : Tables()) {
        wait.Show(QStringLiteral("Updating ") + tableFileName(table));
        const QString source = TableFiles::fileName(pollFolder, table);
        if (!QFileInfo(source).isFile())
            throw deliveryAtFault(QStringLiteral("ERROR: Required data file not found.\n\n") + source);
    }
}

void TMasterDataUpdate::replaceLocalTables(const QString &pollFolder) const
{
    const TPOSSetupClass &settings = *m_hws.Settings;
    const QString databaseFolder = settings.GetDBDataPath();
    const QString copyFailed = QStringLiteral("ERROR: Required data file copy failed.\n\n")
                               + DbSession::embeddedDatabaseFile(databaseFolder);
    DbSession session;
    try {
        m_tillSide.openDatabase(session, databaseFolder);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        throw tillAtFault(copyFailed, QStringLiteral("the till's database could not be opened (")
                                          + TDMHWS::ExceptionMessage(exception) + u')');
    }
    try {
        // The branch prices stand or fall with the new tables: one transaction for both.
        TableFiles::replaceTables(session, Tables(), pollFolder, [&settings](DbSession &target) {
            requireStaff(target);
            if (settings.GFIsBSPrice)
                ApplyBranchPrices(target, settings.TillBranchID);
        });
    } catch (const DbError &error) {
        // Why it failed (which file, which table) goes to the log. A database that could not be
        // locked or written (a full disk, an I/O error, read-only) is the till's fault, not the
        // delivery's.
        m_hws.LogException(error);
        if (isStorageFault(error))
            throw tillAtFault(copyFailed, QStringLiteral("the till's database could not be written (") + error.message()
                                              + u')');
        requireSoundDatabase(session, copyFailed);
        throw deliveryAtFault(copyFailed);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        requireSoundDatabase(session, copyFailed);
        throw deliveryAtFault(copyFailed);
    }
}

void TMasterDataUpdate::requireSoundDatabase(DbSession &session, const QString &copyFailed) const
{
    // A delivery is blamed only once the till's own database has been found sound: a damaged
    // database (not a database, or corrupt) fails every delivery, good ones too.
    const QString damage = embeddedDatabaseDamage(session);
    if (damage.isEmpty())
        return;
    m_hws.LogException(QStringLiteral("The till's database is damaged: ") + damage);
    throw tillAtFault(copyFailed, QStringLiteral("the till's database is damaged (") + damage + u')');
}

QString TMasterDataUpdate::SetAsideName(const QDateTime &when)
{
    const QString archive = ArchiveFileName;
    const qsizetype dot = archive.lastIndexOf(u'.');
    return archive.left(dot) + QStringLiteral("-damaged-") + when.toString(QStringLiteral("yyyyMMdd-hhmmss"))
           + archive.mid(dot);
}

QString TMasterDataUpdate::setAside(const QString &pollFolder) const
{
    // Without the flag the next start sells on; the archive keeps a name no delivery uses.
    const QString archive = Paths::join(pollFolder, ArchiveFileName);
    QString keptAs;
    if (QFileInfo(archive).isFile()) {
        const QDateTime now = QDateTime::currentDateTime();
        keptAs = Paths::join(pollFolder, SetAsideName(now));
        for (int second = 1; QFileInfo::exists(keptAs); ++second)
            keptAs = Paths::join(pollFolder, SetAsideName(now.addSecs(second)));
        if (QFile::rename(archive, keptAs)) {
            m_hws.LogException(QStringLiteral("The damaged delivery was set aside as ") + keptAs);
        } else {
            m_hws.LogException(QStringLiteral("The damaged delivery could not be renamed: ") + archive);
            keptAs = archive;
        }
    }
    const QString flag = Paths::join(pollFolder, FlagFileName);
    if (QFile::exists(flag) && !QFile::remove(flag))
        m_hws.LogException(QStringLiteral("The delivery's flag could not be deleted: ") + flag);
    return keptAs;
}

void TMasterDataUpdate::tellNotApplied(TWaitClass &wait, const QString &reason, const QString &keptAs,
                                       const QString &tillFault) const
{
    m_hws.LogException(reason);
    // Closed first, so the busy bar does not keep running behind the message.
    wait.Close();
    const bool tryAgain = !tillFault.isEmpty();
    QString text = QStringLiteral("The new prices and products from the back office were not applied");
    text += tryAgain ? QStringLiteral(": ") + tillFault
                           + QStringLiteral(".\n\nThe till goes on with the data it had before and tries again at the next start.")
                     : QStringLiteral(": the delivery was damaged.\n\nThe till goes on with the data it had before.");
    if (!keptAs.isEmpty())
        text += QStringLiteral("\n\nThe delivery was kept for your support person as\n") + QDir::toNativeSeparators(keptAs);
    else if (tryAgain)
        text += QStringLiteral("\n\nPlease tell your support person.");
    m_hws.ShowMsg(text, QStringLiteral("Message"));
}
