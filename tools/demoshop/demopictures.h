#pragma once

#include <QString>
#include <QStringList>

class DbSession;

// A few product pictures for the demo shop: small JPEG drawings "<PLU>.jpg" in the images
// folder, named in the products' IMAGE_FILENAME.
class DemoPictures
{
public:
    // The PLUs that get a picture.
    static const QStringList &plus();
    // Draws the pictures into the folder; false when one cannot be written.
    static bool write(const QString &imagesFolder);
    // Names the pictures in the products' IMAGE_FILENAME.
    static void name(DbSession &session);
};
