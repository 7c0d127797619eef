#pragma once

#include <QImage>
#include <QString>

// A product's picture: <PLU>.jpg in the till's images folder, found whatever the case of its
// name (the back office writes <PLU>.jpg, older tills asked for <PLU>.JPG).
class ProductPicture
{
public:
    // The picture's path; empty when there is none (or the PLU cannot name a file there).
    static QString find(const QString &imagesFolder, const QString &plu);
    // The picture itself, read as a file others write (PictureFile: a FIFO or a link in its
    // place never holds the screen up); a null image when there is none or it cannot be read.
    static QImage read(const QString &imagesFolder, const QString &plu);
};
