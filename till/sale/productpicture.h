#pragma once

#include <QString>

// A product's picture: <PLU>.jpg in the till's images folder, found whatever the case of its
// name (the back office writes <PLU>.jpg, older tills asked for <PLU>.JPG).
class ProductPicture
{
public:
    // The picture's path; empty when there is none (or the PLU cannot name a file there).
    static QString find(const QString &imagesFolder, const QString &plu);
};
