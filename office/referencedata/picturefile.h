#pragma once

#include <QByteArray>
#include <QString>

// Writes the shared picture files (the company logo, the receipt logo) so that a reader never
// sees half a file: the bytes go to a temporary name first, which then replaces the file.
class PictureFile
{
public:
    static bool replace(const QString &path, const QByteArray &bytes, QString *error);
    // True when the file is gone afterwards (also when there was none).
    static bool remove(const QString &path, QString *error);
};
