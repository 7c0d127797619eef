#pragma once

#include "platform/files/regularfile.h"

#include <QString>

// Reads a small file that decides what a program may do (the back office's user handover names
// the user a program runs as). It is read as RegularFile reads, bounded and never through a
// link, FIFO or device, and is refused besides unless it belongs to the user running the
// program and neither the group nor others may write it: whoever could write it could make
// the program run as another user. Owner and rights are checked on the very file read.
class PrivateFile
{
public:
    static RegularFile::Result read(const QString &path, qint64 limit = RegularFile::DefaultLimit);
};
