#include "distribution/harvester/pollrun.h"

#include "core/formats.h"
#include "core/masterdatadelivery.h"
#include "distribution/harvester/tilllist.h"
#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"
#include "platform/db/tablefiles.h"
#include "platform/files/codepage1252.h"
#include "platform/files/fileaccess.h"
#include "platform/files/folder.h"
#include "platform/files/regularfile.h"
#include "platform/files/replacingwriter.h"
#include "platform/process/programrunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <utility>

const QString PollRun::WorkFolderName = QStringLiteral("tempdb");
const QString PollRun::LogFolderName = QStringLiteral("Comms");
const QString PollRun::UnfinishedLogSuffix = QStringLiteral(" unfinished.txt");

namespace {

QString tableFileName(const QString &table)
{
    return QFileInfo(TableFiles::fileName(QString(), table)).fileName();
}

// Modification times compared as the old file systems kept them: to two seconds.
qint64 twoSecondUnits(const QDateTime &time)
{
    return time.toMSecsSinceEpoch() / 2000;
}

} // namespace

const QStringList &PollRun::Kinds()
{
    // Every table of a delivery, and the pictures.
    static const QStringList kinds = {QStringLiteral("BRANCHES"), QStringLiteral("BRANCHSTOCK"), QStringLiteral("COMPANY"),
                                      QStringLiteral("IMAGES"),   QStringLiteral("PARAMETERS"),  QStringLiteral("PRODUCTS"),
                                      QStringLiteral("RECEIPT"),  QStringLiteral("SECURITY"),    QStringLiteral("STAFF")};
    return kinds;
}

PollRun::PollRun(DbSession &backOffice, Setup setup, Hooks hooks)
    : m_backOffice(backOffice)
    , m_setup(std::move(setup))
    , m_hooks(std::move(hooks))
{
}

PollRun::~PollRun() = default;

ReplacingWriter &PollRun::writer()
{
    if (m_setup.writer)
        return *m_setup.writer;
    if (!m_ownWriter)
        m_ownWriter = std::make_unique<ReplacingWriter>();
    return *m_ownWriter;
}

QString PollRun::archiveFile() const
{
    return Paths::join(m_setup.pollFolder, MasterDataDelivery::ArchiveFileName);
}

QString PollRun::workFolder() const
{
    return Paths::join(m_setup.pollFolder, WorkFolderName);
}

QString PollRun::finalMessage() const
{
    QString message = QStringLiteral("Finished Polling Data!  Found: %1 Error(s)!").arg(m_errors);
    if (!m_undelivered.isEmpty())
        message += QStringLiteral("  ") + undeliveredLine();
    return message;
}

void PollRun::run(const QList<PollTill> &tills)
{
    QElapsedTimer timer;
    timer.start();
    m_errors = 0;
    m_log.clear();
    m_savedLogFile.clear();
    m_refused.clear();
    m_undelivered.clear();
    startLogFile();
    if (m_setup.unattended)
        addLogLine(QStringLiteral("Started from scheduled task."));
    addLogLine(QStringLiteral("Started Data Polling by: ") + m_setup.userName);
    busy(QStringLiteral("Please wait... Polling Images and Data!"));

    const bool packageBuilt = buildPackage();
    if (!packageBuilt) {
        ++m_errors;
        addLogLine(QStringLiteral("ERROR: Failed to compress data."));
    }
    for (const PollTill &till : tills)
        serveTill(till, packageBuilt);

    m_durationMs = timer.elapsed();
    addLogLine(QStringLiteral("Duration MilliSeconds: %1; Seconds: %2;  Minutes: %3")
                   .arg(m_durationMs)
                   .arg(m_durationMs / 1000)
                   .arg(m_durationMs / 60000));
    addLogLine(QStringLiteral("Finished Data Polling by: ") + m_setup.userName);
    addLogLine(QStringLiteral("Polling Errors: %1").arg(m_errors));
    if (!m_undelivered.isEmpty())
        addLogLine(undeliveredLine());
    saveLogFile();
    // The archive lives on the back office only while the run needs it.
    QFile::remove(archiveFile());
}

bool PollRun::buildPackage()
{
    const bool exported = exportTables();
    QFile::remove(archiveFile());
    const bool packed = exported && packArchive();
    // The tables (the staff's passwords among them) are in the archive now, or of no use.
    QDir(workFolder()).removeRecursively();
    return packed;
}

bool PollRun::prepareWorkFolder()
{
    // Emptied first: only what this run writes is packed. Only the account running the poll
    // may look in: the tables hold the staff's passwords.
    const QString work = workFolder();
    QDir(work).removeRecursively();
    if (!FileAccess::makeFolderOwnerOnly(work, nullptr)
        || !QDir(work).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        addLogLine(QStringLiteral("ERROR: Unable to create directory: ") + work);
        return false;
    }
    return true;
}

bool PollRun::exportTables()
{
    if (!prepareWorkFolder())
        return false;
    const int errorsBefore = m_errors;
    const QString source = m_backOffice.settings().description();
    const QString work = workFolder();
    addLogLine(QStringLiteral("Polling data."));
    addLogLine(QStringLiteral("From: ") + source);
    addLogLine(QStringLiteral("To: ") + work);
    // One read-only transaction for all the tables: the files show the database at one moment.
    // They are made ready before it begins and put in place after it ends.
    TableFileExport files(m_backOffice, MasterDataDelivery::tables(), work);
    const auto failed = [&](const QString &table, const QString &message) {
        fail({QStringLiteral("ERROR: Copying File From: ") + source + QStringLiteral(", table ") + table,
              QStringLiteral("ERROR: Copying File To: ") + Paths::join(work, tableFileName(table)), message},
             message);
    };
    for (const QString &table : MasterDataDelivery::tables()) {
        const QString name = tableFileName(table);
        busy(QStringLiteral("Please wait... Polling Filename: ") + name);
        if (Kinds().contains(table))
            selectKind(table);
        if (m_hooks.beforeTable)
            m_hooks.beforeTable(table);
        addLogLine(QStringLiteral("Copying File: ") + name);
        try {
            files.write(table);
            addLogLine(QStringLiteral("Copied File: ") + name);
        } catch (const DbError &error) {
            failed(table, error.message());
        }
    }
    for (const TableFileExport::Failure &failure : files.finish())
        failed(failure.table, failure.message);
    return m_errors == errorsBefore;
}

bool PollRun::packArchive()
{
    addLogLine(QStringLiteral("Compressing polling data..."));
    const QString archive = archiveFile();
    const ProgramRunner::Result packed = ProgramRunner::runProgramForResult(
        MasterDataDelivery::ArchiveTool, {QStringLiteral("a"), workFolder() + QLatin1Char('/'), archive},
        m_setup.pollFolder, m_setup.programsFolder);
    if (packed.outcome != ProgramRunner::Outcome::Finished) {
        if (m_hooks.dailyLog)
            m_hooks.dailyLog(MasterDataDelivery::ArchiveTool + QStringLiteral(" could not be started."));
        return false;
    }
    if (packed.exitCode != 0) {
        if (m_hooks.dailyLog)
            m_hooks.dailyLog(MasterDataDelivery::ArchiveTool + QStringLiteral(" failed: ") + packed.errorOutput.trimmed());
        QFile::remove(archive);
        return false;
    }
    return QFileInfo(archive).isFile();
}

void PollRun::serveTill(const PollTill &till, bool packageBuilt)
{
    const int errorsBefore = m_errors;
    serveTillSteps(till, packageBuilt);
    // A till with an error of its own gets no ready flag, and without a package none does.
    if (m_errors > errorsBefore || !packageBuilt)
        m_undelivered.append(till.name);
}

QString PollRun::undeliveredLine() const
{
    return QStringLiteral("Not delivered to: ") + m_undelivered.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void PollRun::serveTillSteps(const PollTill &till, bool packageBuilt)
{
    const int errorsBefore = m_errors;
    addLogLine(QStringLiteral("Started Polling Data To: ") + till.name);
    const QString root = TillList::tillRoot(till.share);
    // A share that is empty or not a full path would resolve against the folder Harvester was
    // started from, and one through ".." leads out of the tills' folder: that till is refused,
    // the others are still served.
    const QString refusal = shareRefusal(till, root);
    if (!refusal.isEmpty()) {
        m_refused.append(refusal);
        fail({refusal}, QString());
        addLogLine(QStringLiteral("Finished Polling Data To: ") + till.name);
        return;
    }
    // The share and its folders are opened once, never through a link (anybody with rights to
    // the share could plant one), and every file is written relative to them.
    QString why;
    const Folder share = Folder::open(root, &why);
    if (share.isOpen())
        addLogLine(till.share + QStringLiteral(" directory exists!"));
    else
        failFolder(root, till.share + QStringLiteral(" directory does not exist!"), why);

    const QString pictures = Paths::join(root, MasterDataDelivery::ImagesFolderName);
    busy(QStringLiteral("Please wait... Polling Image: ") + pictures);
    selectKind(QStringLiteral("IMAGES"));
    const QString refusedShare = QStringLiteral(": its share is not written into");
    Folder images;
    if (share.isOpen())
        images = share.sub(MasterDataDelivery::ImagesFolderName, &why);
    else
        why = pictures + refusedShare;
    if (!images.isOpen())
        failFolder(pictures, pictures + QStringLiteral(" does not directory exist!"), why);
    else if (QFileInfo(m_setup.imagesFolder).isDir())
        copyNewerImages(m_setup.imagesFolder, images);

    const QString pollPath = Paths::join(root, MasterDataDelivery::PollFolderName);
    Folder poll;
    if (share.isOpen())
        poll = share.sub(MasterDataDelivery::PollFolderName, &why);
    else
        why = pollPath + refusedShare;
    if (!poll.isOpen())
        failFolder(pollPath, pollPath + QStringLiteral(" does not directory exist!"), why);
    else if (packageBuilt)
        sendArchiveAndFlag(poll, errorsBefore);
    addLogLine(QStringLiteral("Finished Polling Data To: ") + till.name);
}

QString PollRun::shareRefusal(const PollTill &till, const QString &root)
{
    if (till.share.trimmed().isEmpty())
        return QStringLiteral("ERROR: Till ") + till.name + QStringLiteral(" has no share path in ") + TillList::FileName
               + QStringLiteral("!");
    if (QDir::isRelativePath(root))
        return QStringLiteral("ERROR: The share path ") + till.share + QStringLiteral(" of till ") + till.name
               + QStringLiteral(" is not a full path!");
    if (root.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("ERROR: The share path ") + till.share + QStringLiteral(" of till ") + till.name
               + QStringLiteral(" leads out of its folder through \"..\"!");
    return QString();
}

void PollRun::failFolder(const QString &path, const QString &missingText, const QString &why)
{
    // A folder that is there but cannot be used (a link, no rights) is named with the reason.
    if (!RegularFile::entryExists(path))
        fail({QStringLiteral("ERROR: ") + missingText}, QString());
    else
        fail({QStringLiteral("ERROR: ") + why + QStringLiteral(": nothing is written into it!")}, QString());
}

void PollRun::sendArchiveAndFlag(const Folder &poll, int errorsBefore)
{
    // The old flag goes first: a till never applies an archive that is still being replaced.
    // A link in its place goes too (the link itself, never what it points to).
    const QString flag = poll.filePath(MasterDataDelivery::FlagFileName);
    QString error;
    if (!poll.remove(MasterDataDelivery::FlagFileName, &error)) {
        fail({QStringLiteral("ERROR: Could not delete: ") + flag, error}, QString());
        return;
    }
    busy(QStringLiteral("Please wait... polling compressed data"));
    // The archive holds the staff's passwords: only the till's own account, which the share
    // writes as, reads it.
    if (!copyOneFile(archiveFile(), poll, MasterDataDelivery::ArchiveFileName, false, ReplacingWriter::Access::OwnerOnly)) {
        fail({QStringLiteral("ERROR: Failed to copy file: ") + archiveFile(), m_lastCopyError}, QString());
        return;
    }
    if (m_errors > errorsBefore)
        return;  // this till's pictures failed: it keeps its data until a run serves it whole
    if (!writer().write(poll, MasterDataDelivery::FlagFileName, Formats::logTimeStamp().toLatin1() + "\r\n", &error))
        fail({QStringLiteral("Could not create/open: ") + flag, error}, QString());
}

void PollRun::copyNewerImages(const QString &source, const Folder &target)
{
    addLogLine(QStringLiteral("Polling images."));
    addLogLine(QStringLiteral("From: ") + source);
    addLogLine(QStringLiteral("To: ") + target.path());
    const QStringList names = QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        addLogLine(QStringLiteral("Copying File: ") + name);
        const QString from = Paths::join(source, name);
        const QString to = target.filePath(name);
        if (copyOneFile(from, target, name, true))
            addLogLine(QStringLiteral("Copied File: ") + name);
        else
            fail({QStringLiteral("ERROR: Copying From: ") + from, QStringLiteral("ERROR: Copying To: ") + to,
                  QStringLiteral("ERROR: Failed to copy file: ") + name, m_lastCopyError},
                 QString());
    }
}

bool PollRun::copyOneFile(const QString &source, const Folder &folder, const QString &name, bool onlyWhenNewer,
                          ReplacingWriter::Access access)
{
    const QFileInfo from(source);
    QDateTime present;
    if (onlyWhenNewer && folder.holdsRegularFile(name, &present)
        && twoSecondUnits(present) >= twoSecondUnits(from.lastModified()))
        return true;
    m_lastCopyError.clear();
    // With the source's time, so the next run finds the copy as new and skips it.
    return writer().copy(source, folder, name, from.lastModified(), &m_lastCopyError, access);
}

void PollRun::startLogFile()
{
    m_logFile.close();
    const QString folder = Paths::join(m_setup.pollFolder, LogFolderName);
    m_logFile.setFileName(Paths::join(folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"))
                                                  + UnfinishedLogSuffix));
    // A new file, never one already there (nor a link put in its place).
    if (QDir().mkpath(folder) && m_logFile.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return;
    if (m_hooks.dailyLog)
        m_hooks.dailyLog(QStringLiteral("Cannot write the log %1 as the run goes: %2").arg(m_logFile.fileName(), m_logFile.errorString()));
}

void PollRun::writeToLogFile(const QString &line)
{
    if (m_logFile.isOpen() && m_logFile.write(CodePage1252::encode(line) + "\r\n") < 0)
        m_logFile.close();  // told at the end, when the log is saved
}

bool PollRun::saveLogFile()
{
    const QString folder = Paths::join(m_setup.pollFolder, LogFolderName);
    if (!QDir().mkpath(folder)) {
        addLogLine(QStringLiteral("ERROR: Unable to create directory: ") + folder);
        return false;
    }
    addLogLine(QStringLiteral("Found: %1 Error(s)!").arg(m_errors));
    const QString file = Paths::join(folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"))
                                                 + QStringLiteral(".txt"));
    // The log written as the run went takes its end name; when that could not be written, the
    // whole log is written now.
    const bool written = m_logFile.isOpen();
    m_logFile.close();
    QString error;
    bool saved = false;
    if (written) {
        saved = !QFileInfo::exists(file) && m_logFile.rename(file);
        error = m_logFile.errorString();
    } else {
        QByteArray bytes;
        for (const QString &line : std::as_const(m_log))
            bytes += CodePage1252::encode(line) + "\r\n";
        saved = writer().write(file, bytes, &error);
    }
    if (!saved) {
        const QString message = QStringLiteral("Cannot save the log %1: %2").arg(file, error);
        if (m_hooks.dailyLog)
            m_hooks.dailyLog(message);
        addLogLine(message);
        return false;
    }
    m_savedLogFile = file;
    addLogLine(QStringLiteral("Saved log file: ") + file);
    return true;
}

void PollRun::addLogLine(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString line = Formats::logTimeStamp() + QStringLiteral(": ") + text;
    m_log.append(line);
    writeToLogFile(line);
    if (m_hooks.logLine)
        m_hooks.logLine(line);
}

void PollRun::busy(const QString &text)
{
    if (m_hooks.busy)
        m_hooks.busy(text);
}

void PollRun::selectKind(const QString &kind)
{
    if (m_hooks.selectKind)
        m_hooks.selectKind(kind);
}

void PollRun::fail(const QStringList &logLines, const QString &dailyText)
{
    ++m_errors;
    for (const QString &line : logLines)
        addLogLine(line);
    if (m_hooks.dailyLog)
        m_hooks.dailyLog(dailyText.isEmpty() ? logLines.join(QLatin1Char(' ')) : dailyText);
}
