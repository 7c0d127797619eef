#include "till/sale/productpicture.h"

#include "platform/files/paths.h"
#include "platform/files/picturefile.h"

QString ProductPicture::find(const QString &imagesFolder, const QString &plu)
{
    // A PLU is a plain code; anything that could point elsewhere names no picture.
    if (plu.isEmpty() || plu.contains(QLatin1Char('/')) || plu.contains(QLatin1Char('\\')))
        return QString();
    return Paths::findCaseInsensitive(imagesFolder, plu + QStringLiteral(".jpg"));
}

QImage ProductPicture::read(const QString &imagesFolder, const QString &plu)
{
    const QString file = find(imagesFolder, plu);
    return file.isEmpty() ? QImage() : PictureFile::read(file);
}
