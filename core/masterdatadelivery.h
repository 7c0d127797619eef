#pragma once

#include <QString>
#include <QStringList>

// What a data poll delivers to a till, as the back office packs it and the till applies it:
// the master tables as table files packed into one archive in the till's poll folder, and a
// flag written there once the archive is complete. One definition for both sides.
//
//   <till root>/HARVESTER/harvester.zip   the table files of tables(), under bare file names
//   <till root>/HARVESTER/updateok.txt    present only beside a complete archive
//   <till root>/Images/                   the product pictures
namespace MasterDataDelivery {

// The tables of a delivery, in the order in which they are written and checked.
const QStringList &tables();

inline const QString ArchiveFileName = QStringLiteral("harvester.zip");
inline const QString FlagFileName = QStringLiteral("updateok.txt");
// The folders of a till root the delivery goes into.
inline const QString PollFolderName = QStringLiteral("HARVESTER");
inline const QString ImagesFolderName = QStringLiteral("Images");
// The archive tool both sides run, found in the programs' folder.
inline const QString ArchiveTool = QStringLiteral("Crunza");

} // namespace MasterDataDelivery
