#include "platform/zip/ziparchive.h"

#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr zip_uint32_t MaximumDeflateLevel = 9;
constexpr qint64 ChunkSize = 64 * 1024;

// Reported fractions move by at least this much between two callbacks, so that a large
// file does not flood the window with repaints.
constexpr double ReportStep = 0.001;

// Turns bytes done per file into monotonic file and overall fractions. Every file weighs its
// size plus one (so empty files count too), and one more unit is kept for the final step
// (central directory and rename), so the overall fraction only reaches 1 in finish().
class ProgressTracker
{
public:
    ProgressTracker(const ZipProgressCallback &callback, const std::vector<qint64> &sizes)
        : m_callback(callback)
    {
        double sum = 0;
        for (qint64 size : sizes) {
            m_before.push_back(sum);
            m_weight.push_back(double(std::max<qint64>(size, 0)) + 1);
            sum += m_weight.back();
        }
        m_total = sum + 1;
    }

    void update(int index, const QString &fileName, double fileFraction)
    {
        if (!m_callback || index < 0 || index >= int(m_weight.size()))
            return;
        fileFraction = std::clamp(fileFraction, 0.0, 1.0);
        const bool newFile = index != m_index;
        if (!newFile)
            fileFraction = std::max(fileFraction, m_fileFraction);
        const double overall = std::max(
            m_overall, (m_before[index] + fileFraction * m_weight[index]) / m_total);
        const bool boundary = newFile || fileFraction >= 1.0;
        if (!boundary && fileFraction - m_fileFraction < ReportStep
            && overall - m_overall < ReportStep)
            return;
        m_index = index;
        m_fileFraction = fileFraction;
        m_overall = overall;
        m_callback({fileName, fileFraction, overall});
    }

    void finish(const QString &lastFileName)
    {
        if (m_callback)
            m_callback({lastFileName, 1.0, 1.0});
    }

private:
    ZipProgressCallback m_callback;
    std::vector<double> m_before;
    std::vector<double> m_weight;
    double m_total = 1;
    int m_index = -1;
    double m_fileFraction = 0;
    double m_overall = 0;
};

QString libzipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Renames over an existing file in one step, as rename(2) does; QFile::rename refuses to.
bool replaceFile(const QString &from, const QString &to, QString *errorText)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(nativePath(from).toStdString()),
                            std::filesystem::path(nativePath(to).toStdString()), error);
    if (error && errorText)
        *errorText = QString::fromStdString(error.message());
    return !error;
}

// A name beside target that no other file has, hidden so that nobody takes it for the real one.
QString temporaryPathBeside(const QString &target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString candidate =
            info.absoluteDir().filePath(QStringLiteral(".%1.%2.part")
                                            .arg(info.fileName())
                                            .arg(QRandomGenerator::global()->generate(), 8, 16,
                                                 QLatin1Char('0')));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

// Removes the hidden temporary files named by temporaryPathBeside that a killed run left in
// folder: ".<name>.<8 hex digits>.part", and of those only the ones for a name matching
// forName when it is given.
void removeStaleTemporaryFiles(const QString &folder, const QString &forName = QString())
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.[0-9a-f]{8}\\.part$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch() && (forName.isEmpty() || match.captured(1) == forName))
            QFile::remove(dir.filePath(name));
    }
}

// ---- Packing -------------------------------------------------------------------------------

// The data of one file handed to libzip. libzip reads it while the archive is closed, so this
// is where per-file progress can be seen.
struct FileSource
{
    QString path;
    QString name;
    int index = 0;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 bytesRead = 0;
    QFile file;
    zip_error_t error;
    ProgressTracker *tracker = nullptr;
    QString *failure = nullptr;   // the first read failure, in words

    FileSource() { zip_error_init(&error); }
    ~FileSource() { zip_error_fini(&error); }

    void fail(int code, const QString &why)
    {
        zip_error_set(&error, code, 0);
        if (failure && failure->isEmpty())
            *failure = why;
    }
};

zip_int64_t fileSourceCallback(void *userdata, void *data, zip_uint64_t length,
                               zip_source_cmd_t command)
{
    auto *source = static_cast<FileSource *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->file.setFileName(source->path);
        if (!source->file.open(QIODevice::ReadOnly)) {
            source->fail(ZIP_ER_OPEN, QStringLiteral("Cannot read \"%1\": %2")
                                          .arg(source->path, source->file.errorString()));
            return -1;
        }
        source->bytesRead = 0;
        source->tracker->update(source->index, source->name, 0);
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 wanted = qint64(std::min<zip_uint64_t>(length, ChunkSize));
        const qint64 got = source->file.read(static_cast<char *>(data), wanted);
        if (got < 0) {
            source->fail(ZIP_ER_READ, QStringLiteral("Cannot read \"%1\": %2")
                                          .arg(source->path, source->file.errorString()));
            return -1;
        }
        source->bytesRead += got;
        const double fraction =
            got == 0 || source->size <= 0 ? 1.0 : double(source->bytesRead) / double(source->size);
        source->tracker->update(source->index, source->name, fraction);
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        source->file.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
        if (!stat)
            return -1;
        zip_stat_init(stat);
        stat->size = zip_uint64_t(source->size);
        stat->mtime = time_t(source->modified);
        stat->comp_method = ZIP_CM_STORE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD
                      | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// What libzip does not write: an archive without entries (end of central directory only).
bool writeEmptyArchive(const QString &path, QString *errorText)
{
    QByteArray endRecord(22, '\0');
    endRecord[0] = 'P';
    endRecord[1] = 'K';
    endRecord[2] = 5;
    endRecord[3] = 6;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || file.write(endRecord) != endRecord.size() || !file.flush()) {
        *errorText = file.errorString();
        return false;
    }
    return true;
}

// ---- Extracting ----------------------------------------------------------------------------

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Writes entry index to a temporary file beside targetPath and renames it into place only
// when the whole entry has been read and its checksum has matched.
bool extractEntry(zip_t *archive, zip_uint64_t index, const QString &entryName,
                  const QString &targetPath, ProgressTracker &tracker, QString *errorText)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(archive, index, 0, &stat);
    const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : 0;

    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        *errorText = QStringLiteral("Cannot read the entry \"%1\": %2")
                         .arg(entryName, QString::fromUtf8(zip_strerror(archive)));
        return false;
    }

    const QString temporaryPath = temporaryPathBeside(targetPath);
    QFile output(temporaryPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *errorText = QStringLiteral("Cannot write \"%1\": %2").arg(targetPath, output.errorString());
        return false;
    }

    auto discard = [&](const QString &why) {
        output.close();
        QFile::remove(temporaryPath);
        *errorText = why;
        return false;
    };

    tracker.update(int(index), entryName, 0);
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0)
            return discard(QStringLiteral("The entry \"%1\" is damaged: %2")
                               .arg(entryName, QString::fromUtf8(zip_file_strerror(entry.get()))));
        if (got == 0)
            break;
        // The sizes checked before unpacking are the declared ones: more data is a lie.
        if (written + got > size)
            return discard(QStringLiteral("The entry \"%1\" is damaged: it holds more than it declares.")
                               .arg(entryName));
        if (output.write(buffer.constData(), got) != got)
            return discard(
                QStringLiteral("Cannot write \"%1\": %2").arg(targetPath, output.errorString()));
        written += got;
        tracker.update(int(index), entryName, size > 0 ? double(written) / double(size) : 1.0);
    }
    if (!output.flush())
        return discard(QStringLiteral("Cannot write \"%1\": %2").arg(targetPath, output.errorString()));
    if (stat.valid & ZIP_STAT_MTIME)
        output.setFileTime(QDateTime::fromSecsSinceEpoch(qint64(stat.mtime)),
                           QFileDevice::FileModificationTime);
    output.close();

    QString renameError;
    if (!replaceFile(temporaryPath, targetPath, &renameError)) {
        QFile::remove(temporaryPath);
        *errorText = QStringLiteral("Cannot write \"%1\": %2").arg(targetPath, renameError);
        return false;
    }
    tracker.update(int(index), entryName, 1.0);
    return true;
}

bool isInsideFolder(const QString &canonicalPath, const QString &canonicalFolder)
{
    return canonicalPath == canonicalFolder
           || canonicalPath.startsWith(canonicalFolder.endsWith(QLatin1Char('/'))
                                           ? canonicalFolder
                                           : canonicalFolder + QLatin1Char('/'));
}

enum class FolderOutcome { Made, Refused, Failed };

// Makes the folders of steps below root one at a time. An existing step is followed only when
// it resolves to a folder inside root, so a link never carries anything out of root, not even
// an empty folder. madeFolder receives the resolved folder.
FolderOutcome makeFoldersInside(const QString &root, const QStringList &steps, QString *madeFolder)
{
    QString current = root;
    for (const QString &step : steps) {
        if (step.isEmpty() || step == QLatin1String("."))
            continue;
        const QString next = current + QLatin1Char('/') + step;
        const QFileInfo info(next);
        if (info.isSymLink() || info.exists()) {
            const QString resolved = info.canonicalFilePath();
            if (resolved.isEmpty() || !isInsideFolder(resolved, root))
                return FolderOutcome::Refused;
            if (!QFileInfo(resolved).isDir())
                return FolderOutcome::Failed;
            current = resolved;
        } else {
            if (!QDir().mkdir(next))
                return FolderOutcome::Failed;
            current = next;
        }
    }
    *madeFolder = current;
    return FolderOutcome::Made;
}

// Why the declared sizes of the entries are too much to unpack; empty when they are not.
QString sizeRefusal(zip_t *archive, zip_int64_t count, const ZipLimits &limits)
{
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            continue;
        const qint64 size = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(1) << 62));
        const QString name = QString::fromUtf8(stat.name ? stat.name : "");
        if ((stat.valid & ZIP_STAT_COMP_SIZE) && size > ZipLimits::MinBytesForRatio
            && size / std::max<qint64>(qint64(stat.comp_size), 1) > ZipLimits::MaxRatio)
            return QStringLiteral("Refused the archive: the entry \"%1\" would expand %2 bytes into %3.")
                .arg(name).arg(stat.comp_size).arg(size);
        total += size;
        if (total > limits.maxTotalBytes)
            return QStringLiteral("Refused the archive: its entries would expand beyond %1 bytes.")
                .arg(limits.maxTotalBytes);
    }
    return QString();
}

} // namespace

bool ZipArchive::isSafeEntryName(const QString &name)
{
    if (name.isEmpty())
        return false;
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return false;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))   // "C:evil", "C:/evil"
        return false;
    const QStringList steps = path.split(QLatin1Char('/'));
    return !steps.contains(QStringLiteral(".."));
}

ZipResult ZipArchive::packFolder(const QString &folder, const QString &archivePath,
                                 const ZipProgressCallback &progress)
{
    ZipResult result;
    auto failed = [&](const QString &why) {
        result.errorText = why;
        result.entries.clear();
        return result;
    };

    if (archivePath.isEmpty())
        return failed(QStringLiteral("No archive file was named."));
    const QFileInfo target(archivePath);
    const QString targetPath = target.absoluteFilePath();
    if (target.isDir())
        return failed(QStringLiteral("\"%1\" is a folder, not an archive file.").arg(archivePath));
    // The old archive goes first: whatever fails next, callers find no archive rather than
    // a stale one.
    if ((target.exists() || target.isSymLink()) && !QFile::remove(targetPath))
        return failed(QStringLiteral("The old archive \"%1\" could not be deleted.").arg(targetPath));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failed(QStringLiteral("The folder \"%1\" does not exist.").arg(folder));
    if (!target.absoluteDir().exists())
        return failed(QStringLiteral("The folder \"%1\" for the archive does not exist.")
                          .arg(target.absolutePath()));

    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    std::vector<qint64> sizes;
    for (const QFileInfo &file : files)
        sizes.push_back(file.size());
    ProgressTracker tracker(progress, sizes);

    removeStaleTemporaryFiles(target.absolutePath(), target.fileName());
    const QString temporaryPath = temporaryPathBeside(targetPath);
    if (files.isEmpty()) {
        QString why;
        if (!writeEmptyArchive(temporaryPath, &why)) {
            QFile::remove(temporaryPath);
            return failed(QStringLiteral("Cannot write \"%1\": %2").arg(targetPath, why));
        }
    } else {
        int openError = 0;
        zip_t *archive = zip_open(nativePath(temporaryPath).constData(), ZIP_CREATE | ZIP_EXCL,
                                  &openError);
        if (!archive)
            return failed(QStringLiteral("Cannot create \"%1\": %2")
                              .arg(targetPath, libzipErrorText(openError)));

        QString readFailure;
        auto abandon = [&](const QString &why) {
            zip_discard(archive);
            QFile::remove(temporaryPath);
            return failed(why);
        };
        for (int i = 0; i < files.size(); ++i) {
            const QFileInfo &file = files.at(i);
            auto *source = new FileSource;
            source->path = file.absoluteFilePath();
            source->name = file.fileName();
            source->index = i;
            source->size = file.size();
            source->modified = file.lastModified().toSecsSinceEpoch();
            source->tracker = &tracker;
            source->failure = &readFailure;
            zip_error_t error;
            zip_error_init(&error);
            zip_source_t *zipSource = zip_source_function_create(fileSourceCallback, source, &error);
            zip_error_fini(&error);
            if (!zipSource) {
                delete source;
                return abandon(QStringLiteral("Cannot add \"%1\" to the archive.")
                                   .arg(file.absoluteFilePath()));
            }
            const zip_int64_t index = zip_file_add(archive, source->name.toUtf8().constData(),
                                                   zipSource, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                const QString why = QStringLiteral("Cannot add \"%1\" to the archive: %2")
                                        .arg(file.absoluteFilePath(),
                                             QString::fromUtf8(zip_strerror(archive)));
                zip_source_free(zipSource);
                return abandon(why);
            }
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                     MaximumDeflateLevel);
            // A plain readable file wherever it is unpacked.
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFREG | 0644) << 16);
            result.entries << file.fileName();
        }
        // libzip compresses and writes everything here.
        if (zip_close(archive) != 0) {
            const QString why = readFailure.isEmpty()
                                    ? QString::fromUtf8(zip_strerror(archive))
                                    : readFailure;
            return abandon(QStringLiteral("Cannot write \"%1\": %2").arg(targetPath, why));
        }
    }

    QString renameError;
    if (!replaceFile(temporaryPath, targetPath, &renameError)) {
        QFile::remove(temporaryPath);
        return failed(QStringLiteral("Cannot write \"%1\": %2").arg(targetPath, renameError));
    }
    tracker.finish(result.entries.isEmpty() ? QString() : result.entries.constLast());
    result.ok = true;
    return result;
}

qint64 ZipArchive::unpackedSize(const QString &archivePath)
{
    int openError = 0;
    zip_t *archive = zip_open(nativePath(archivePath).constData(), ZIP_RDONLY, &openError);
    if (!archive)
        return -1;
    qint64 total = 0;
    const zip_int64_t count = std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            total += qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(1) << 40));
    }
    zip_discard(archive);
    return total;
}

QString ZipArchive::checkDeclaredSizes(const QString &archivePath)
{
    int openError = 0;
    zip_t *archive = zip_open(nativePath(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (!archive)
        return QStringLiteral("The archive \"%1\" is damaged or not a ZIP archive: %2")
            .arg(archivePath, libzipErrorText(openError));
    QStringList errors;
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    const zip_int64_t count = std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            errors << QStringLiteral("The entry %1 declares no size.").arg(i + 1);
            continue;
        }
        const QString name = QString::fromUtf8(stat.name ? stat.name : "");
        const qint64 declared = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(1) << 62));
        std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, zip_uint64_t(i), 0));
        if (!entry) {
            errors << QStringLiteral("Cannot read the entry \"%1\": %2").arg(name, QString::fromUtf8(zip_strerror(archive)));
            continue;
        }
        qint64 read = 0;
        QString damage;
        for (;;) {
            const zip_int64_t got = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (got < 0) {
                damage = QStringLiteral("The entry \"%1\" is damaged: %2")
                             .arg(name, QString::fromUtf8(zip_file_strerror(entry.get())));
                break;
            }
            if (got == 0)
                break;
            read += got;
            if (read > declared) {
                damage = QStringLiteral("The entry \"%1\" is damaged: it holds more than it declares.").arg(name);
                break;
            }
        }
        if (damage.isEmpty() && read != declared)
            damage = QStringLiteral("The entry \"%1\" is damaged: it holds %2 bytes and declares %3.")
                         .arg(name)
                         .arg(read)
                         .arg(declared);
        if (!damage.isEmpty())
            errors << damage;
    }
    zip_discard(archive);
    return errors.join(QLatin1Char('\n'));
}

ZipResult ZipArchive::extractTo(const QString &archivePath, const QString &folder,
                                const ZipProgressCallback &progress, const ZipLimits &limits)
{
    ZipResult result;
    if (archivePath.isEmpty() || !QFileInfo(archivePath).isFile()) {
        result.errorText = QStringLiteral("The archive \"%1\" does not exist.").arg(archivePath);
        return result;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        result.errorText = QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
        return result;
    }

    int openError = 0;
    zip_t *archive =
        zip_open(nativePath(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (!archive) {
        result.errorText = QStringLiteral("The archive \"%1\" is damaged or not a ZIP archive: %2")
                               .arg(archivePath, libzipErrorText(openError));
        return result;
    }

    const zip_int64_t count = std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0);
    const QString tooLarge = sizeRefusal(archive, count, limits);
    if (!tooLarge.isEmpty()) {
        zip_discard(archive);
        result.errorText = tooLarge;
        return result;
    }
    std::vector<qint64> sizes;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool known = zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0
                           && (stat.valid & ZIP_STAT_SIZE);
        sizes.push_back(known ? qint64(stat.size) : 0);
    }
    ProgressTracker tracker(progress, sizes);

    const QString root = QFileInfo(folder).canonicalFilePath();
    QSet<QString> cleanedFolders;
    QStringList errors;
    QString lastName;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        lastName = name;
        auto refuse = [&] {
            result.refusedEntries << name;
            errors << QStringLiteral("Refused the entry \"%1\": it would be written outside \"%2\".")
                          .arg(name, folder);
            tracker.update(int(i), name, 1.0);
        };
        if (!isSafeEntryName(name)) {
            refuse();
            continue;
        }

        QString relative = name;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool isFolderEntry = relative.endsWith(QLatin1Char('/'));
        QStringList steps = relative.split(QLatin1Char('/'));
        const QString fileName = isFolderEntry ? QString() : steps.takeLast();
        QString folderMade;
        const FolderOutcome outcome = makeFoldersInside(root, steps, &folderMade);
        if (outcome == FolderOutcome::Refused) {
            refuse();
            continue;
        }
        if (outcome == FolderOutcome::Failed) {
            errors << QStringLiteral("Cannot create the folder for \"%1\".").arg(name);
            continue;
        }
        if (isFolderEntry) {
            tracker.update(int(i), name, 1.0);
            continue;
        }
        if (!cleanedFolders.contains(folderMade)) {
            removeStaleTemporaryFiles(folderMade);
            cleanedFolders.insert(folderMade);
        }
        const QString targetPath = folderMade + QLatin1Char('/') + fileName;
        if (QFileInfo(targetPath).isDir()) {
            errors << QStringLiteral("Cannot write \"%1\": a folder of that name exists.").arg(targetPath);
            continue;
        }

        QString why;
        if (extractEntry(archive, zip_uint64_t(i), name, targetPath, tracker, &why))
            result.entries << name;
        else
            errors << why;
    }
    zip_discard(archive);

    result.errorText = errors.join(QLatin1Char('\n'));
    result.ok = errors.isEmpty();
    if (result.ok)
        tracker.finish(lastName);
    return result;
}
