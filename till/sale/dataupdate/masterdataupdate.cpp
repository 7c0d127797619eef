#include "till/sale/dataupdate/masterdataupdate.h"

#include "common/dialogs/waitclass.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/tablefiles.h"
#include "platform/process/programrunner.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// Ends an update that cannot go on; the text is what the cashier is shown.
struct UpdateFailure
{
    QString text;
};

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

TMasterDataUpdate::TMasterDataUpdate(TDMHWS &hws, QString programsFolder)
    : m_hws(hws)
    , m_programsFolder(std::move(programsFolder))
{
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
        fail(wait, failure.text);
        return Result::Failed;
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
    if (!QDir().mkpath(unpackFolder)) {
        m_hws.LogException(QStringLiteral("Cannot create the folder ") + unpackFolder);
        return;
    }
    const qint64 limit = qint64(std::max(m_hws.Settings->PollMaxUnpackMB, 1)) << 20;
    const ProgramRunner::Result run = ProgramRunner::runProgramForResult(
        ArchiveTool,
        {QStringLiteral("e"), Paths::join(pollFolder, ArchiveFileName), unpackFolder + QLatin1Char('/'),
         QString::number(limit)},
        pollFolder, m_programsFolder);
    if (run.outcome != ProgramRunner::Outcome::Finished)
        m_hws.LogException(ArchiveTool + QStringLiteral(" could not be started."));
    else if (run.exitCode != 0)
        m_hws.LogException(ArchiveTool + QStringLiteral(" refused the delivery: ") + crunzaReason(run.errorOutput));
    else
        for (const QString &table : Tables()) {
            const QString name = tableFileName(table);
            const QString unpacked = Paths::findCaseInsensitive(unpackFolder, name);
            if (!unpacked.isEmpty() && QFileInfo(unpacked).isFile())
                QFile::rename(unpacked, Paths::join(pollFolder, name));
        }
    QDir(unpackFolder).removeRecursively();
}

void TMasterDataUpdate::checkTableFiles(TWaitClass &wait, const QString &pollFolder) const
{
    for (const QString &table : Tables()) {
        wait.Show(QStringLiteral("Updating ") + tableFileName(table));
        const QString source = TableFiles::fileName(pollFolder, table);
        if (!QFileInfo(source).isFile())
            throw UpdateFailure{QStringLiteral("ERROR: Required data file not found.\n\n") + source};
    }
}

void TMasterDataUpdate::replaceLocalTables(const QString &pollFolder) const
{
    const TPOSSetupClass &settings = *m_hws.Settings;
    const QString databaseFolder = settings.GetDBDataPath();
    try {
        DbSession session;
        session.connect(DbConnectionSettings::embedded(databaseFolder));
        // The branch prices stand or fall with the new tables: one transaction for both.
        TableFiles::replaceTables(session, Tables(), pollFolder, [&settings](DbSession &target) {
            requireStaff(target);
            if (settings.GFIsBSPrice)
                ApplyBranchPrices(target, settings.TillBranchID);
        });
    } catch (const std::exception &exception) {
        // Why it failed (which file, which table) goes to the log; the cashier sees where.
        m_hws.LogException(exception);
        throw UpdateFailure{QStringLiteral("ERROR: Required data file copy failed.\n\n")
                            + DbSession::embeddedDatabaseFile(databaseFolder)};
    }
}

void TMasterDataUpdate::fail(TWaitClass &wait, const QString &text) const
{
    m_hws.LogException(text);
    // Closed first, so the busy bar does not keep running behind the message.
    wait.Close();
    m_hws.ShowMsg(text, QStringLiteral("Message"));
}
