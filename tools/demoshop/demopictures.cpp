/*
 * Draws a small garment picture for each product in one static table and records its file name in
 * the product rows. That table gives the PLU, colour and shape, and both the files written and the
 * names stored are built from its PLUs, so they agree. write() needs a folder that exists and
 * name() needs the products loaded; neither needs the other to have run.
 */
#include "tools/demoshop/demopictures.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/files/paths.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {

// A plain garment shape on a light background: body and sleeves in the product's colour.
QImage garment(const QColor &colour, bool trousers)
{
    // A new QImage has undefined pixels, so the background fill has to come before any drawing.
    QImage picture(160, 160, QImage::Format_RGB32);
    picture.fill(QColor(236, 238, 242));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    if (trousers) {
        painter.drawPolygon(QPolygon({QPoint(50, 20), QPoint(110, 20), QPoint(118, 145), QPoint(88, 145), QPoint(80, 60),
                                      QPoint(72, 145), QPoint(42, 145)}));
    } else {
        painter.drawPolygon(QPolygon({QPoint(55, 20), QPoint(105, 20), QPoint(145, 50), QPoint(130, 70), QPoint(112, 58),
                                      QPoint(112, 145), QPoint(48, 145), QPoint(48, 58), QPoint(30, 70), QPoint(15, 50)}));
        // Drawn after the body, so that the darker neck opening lies over its top edge.
        painter.setBrush(colour.darker(125));
        painter.drawEllipse(QPoint(80, 22), 14, 7);
    }
    return picture;
}

struct DemoPicture
{
    // Text, not a number: the leading zeros belong to the key compared with PRODUCTS.PLU and to
    // the file name.
    QString plu;
    QColor colour;
    bool trousers;
};

const QList<DemoPicture> &pictures()
{
    static const QList<DemoPicture> list = {
        {QStringLiteral("0000000100"), QColor(30, 45, 90), false},    // navy jumper
        {QStringLiteral("0000000200"), QColor(214, 196, 160), false}, // oatmeal cardigan
        {QStringLiteral("0000000300"), QColor(45, 65, 120), true},    // indigo jeans
        {QStringLiteral("0000000400"), QColor(96, 104, 56), false},   // olive jacket
    };
    return list;
}

} // namespace

const QStringList &DemoPictures::plus()
{
    static const QStringList list = [] {
        QStringList names;
        for (const DemoPicture &picture : pictures())
            names.append(picture.plu);
        return names;
    }();
    return list;
}

bool DemoPictures::write(const QString &imagesFolder)
{
    // Stops at the first picture that cannot be saved; those already written stay in the folder.
    for (const DemoPicture &picture : pictures()) {
        if (!garment(picture.colour, picture.trousers).save(Paths::join(imagesFolder, picture.plu + QStringLiteral(".jpg")), "JPG"))
            return false;
    }
    return true;
}

void DemoPictures::name(DbSession &session)
{
    for (const QString &plu : plus()) {
        DbQuery update(session, QStringLiteral("UPDATE PRODUCTS SET IMAGE_FILENAME = :NAME WHERE PLU = :PLU"));
        update.bindValue(QStringLiteral(":NAME"), plu + QStringLiteral(".jpg"));
        update.bindValue(QStringLiteral(":PLU"), plu);
        update.exec();
    }
}
