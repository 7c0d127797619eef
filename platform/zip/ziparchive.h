#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <functional>

// Where a pack or an unpack has got to. Both fractions run from 0 to 1 and never go back;
// the overall fraction reaches 1 only when the whole operation has succeeded.
struct ZipProgress
{
    QString fileName;        // the file or entry being worked on
    double fileFraction = 0;
    double overallFraction = 0;
};

using ZipProgressCallback = std::function<void(const ZipProgress &)>;

// The outcome of a pack or an unpack.
struct ZipResult
{
    bool ok = false;
    QString errorText;            // every failure, one line each; empty when ok
    QStringList entries;          // files packed, or entries written, in archive order
    QStringList refusedEntries;   // unsafe entry names that were not extracted
};

// How much an unpack may write. Checked against the sizes the archive declares before anything
// is written, and again while writing, so a small archive cannot fill the disk.
struct ZipLimits
{
    static constexpr qint64 DefaultMaxTotalBytes = qint64(4) << 30;   // 4 GiB
    // Deflate reaches about 1000:1 only on data made to compress (a file of zeros); real files
    // stay far below. Entries up to MinBytesForRatio are not judged by their ratio.
    static constexpr qint64 MaxRatio = 500;
    static constexpr qint64 MinBytesForRatio = qint64(1) << 20;

    qint64 maxTotalBytes = DefaultMaxTotalBytes;
};

// ZIP archives of plain files, as the master-data delivery uses them: deflate at the highest
// level, entries under their bare file names.
class ZipArchive
{
public:
    // Packs every plain file of folder (sub-folders are left out) into archivePath. An existing
    // archive is deleted first, so any failure leaves no archive at all; the new archive is
    // written to a temporary file beside archivePath and renamed into place only when it is
    // complete, so nobody ever sees half an archive.
    static ZipResult packFolder(const QString &folder, const QString &archivePath,
                                const ZipProgressCallback &progress = {});

    // Unpacks every entry of archivePath into folder, which must exist; existing files are
    // replaced. An entry whose name is absolute or climbs out of folder is refused: nothing is
    // written for it and it is listed in refusedEntries. Each file is written to a temporary
    // file and renamed into place once it has been read completely and its checksum matched,
    // so a damaged entry leaves nothing behind; temporary files a killed unpack left in the
    // folders written to are removed. Folders are made one step at a time and never through a
    // link that leads out of folder. An archive whose entries together would expand beyond
    // limits.maxTotalBytes, or one entry at an extreme ratio, is refused before anything is
    // written.
    static ZipResult extractTo(const QString &archivePath, const QString &folder,
                               const ZipProgressCallback &progress = {}, const ZipLimits &limits = {});

    // The bytes the archive's entries declare they expand to, as an unpack would write them;
    // -1 when the archive cannot be read. Nothing is unpacked.
    static qint64 unpackedSize(const QString &archivePath);

    // Reads every entry through without writing anything: empty when each holds exactly the
    // bytes it declares and its checksum matches, otherwise why not (one line per entry). Tells
    // an archive whose declared sizes are true, and too large for where it is to go, from one
    // whose headers lie.
    static QString checkDeclaredSizes(const QString &archivePath);

    // True when an entry name stays inside the folder it is unpacked into: relative, without
    // a drive letter and without a ".." step ("\" counts as a separator too).
    static bool isSafeEntryName(const QString &name);
};
