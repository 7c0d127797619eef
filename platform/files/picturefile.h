#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture read from a folder other programs or machines write (a till's Images folder, the
// back office's shared pictures, a logo): the file is read through RegularFile, so a FIFO,
// device or link in its place or a file too large is refused at once instead of hanging or
// filling the program, and the picture is decoded from the bytes read. A shared picture (the
// company logo, the receipt logo) is written whole through ReplacingWriter, so a reader never
// sees half of one.
class PictureFile
{
public:
    // Larger than any picture or logo the system shows or prints.
    static constexpr qint64 Limit = 32 * 1024 * 1024;

    // The picture; a null image with the reason ("<path>: a FIFO, not a file", "<path>: not a
    // picture this system reads") when it cannot be had. format: a format name to insist on
    // ("bmp"), or empty to take it from the content.
    static QImage read(const QString &path, QString *error = nullptr, const char *format = nullptr);
    // The picture decoded at the given size (a grid's thumbnail).
    static QImage readScaled(const QString &path, const QSize &size, QString *error = nullptr);
    // The file's bytes as they are, by the same rules (a logo kept as the user chose it).
    static QByteArray readBytes(const QString &path, QString *error);

    static bool replace(const QString &path, const QByteArray &bytes, QString *error);
    // True when the file is gone afterwards (also when there was none).
    static bool remove(const QString &path, QString *error);

private:
    static QImage decode(const QString &path, const char *format, const QSize &size, QString *error);
};
