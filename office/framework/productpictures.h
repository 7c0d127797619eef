#pragma once

#include <QImage>
#include <QString>

class QLabel;

// The product pictures in the shared images folder: "<PLU>.jpg", a JPEG file, one per product,
// named in PRODUCTS.IMAGE_FILENAME. Only a bare file name inside the folder is ever read or
// deleted, so a name from the database cannot reach another file. A picture is always written
// as JPEG, whatever format it was read from, under a temporary name that then replaces the
// file, so a reader never sees half a picture.
class ProductPictures
{
public:
    explicit ProductPictures(const QString &imagesFolder);

    static bool isBareFileName(const QString &name);
    // The file name a product's picture is written under.
    static QString fileNameFor(const QString &plu) { return plu + QStringLiteral(".jpg"); }

    // The stored file of that name (matched ignoring case); empty when the name is not bare or
    // there is no such file.
    QString pathOf(const QString &name) const;
    // The stored picture of that name; a null image when there is none or it cannot be read.
    QImage read(const QString &name) const;
    // The product's picture as the product file writes it ("<PLU>.jpg"), found in any case:
    // what the grids of the purchasing programs show.
    QImage pictureOf(const QString &plu) const { return read(fileNameFor(plu)); }
    // Shows the product's picture in the label, or hides the label when there is none; whether
    // it shows.
    bool showIn(QLabel *image, const QString &plu) const;

    // A picture file the user chose, in any format this system reads; a null image and the
    // reason when it cannot be read.
    static QImage readChosen(const QString &path, QString *error);

    // Writes the picture as JPEG under "<PLU>.jpg", replacing the file; false and the reason
    // when it could not be written (the earlier file then stays).
    bool write(const QString &plu, const QImage &picture, QString *error) const;
    // Deletes the stored file of that name; true when it is gone (also when there was none or
    // the name is empty). A name that is not bare deletes nothing and gives false.
    bool remove(const QString &name, QString *error) const;

private:
    QString m_folder;
};
