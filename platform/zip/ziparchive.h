#pragma once

#include <QString>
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
    // so a damaged entry leaves nothing behind.
    static ZipResult extractTo(const QString &archivePath, const QString &folder,
                               const ZipProgressCallback &progress = {});

    // True when an entry name stays inside the folder it is unpacked into: relative, without
    // a drive letter and without a ".." step ("\" counts as a separator too).
    static bool isSafeEntryName(const QString &name);
};
