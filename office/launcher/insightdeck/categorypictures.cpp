#include "office/launcher/insightdeck/categorypictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using Category = ReportsMenu::Category;

QColor colourOf(Category category)
{
    switch (category) {
    case Category::POS: return QColor(52, 101, 164);
    case Category::Sales: return QColor(78, 154, 6);
    case Category::Stock: return QColor(193, 125, 17);
    case Category::Staff: return QColor(117, 80, 123);
    case Category::VAT: return QColor(204, 0, 0);
    case Category::Profit: return QColor(32, 138, 120);
    case Category::Orders: return QColor(85, 87, 83);
    case Category::Customers: return QColor(173, 127, 168);
    case Category::Suppliers: return QColor(196, 160, 0);
    case Category::Favourites: return QColor(237, 212, 0);
    }
    return Qt::gray;
}

// The symbols are drawn on a 100 x 100 canvas.
void drawSymbol(QPainter &p, Category category)
{
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (category) {
    case Category::POS:  // a till with its drawer
        p.drawRect(25, 25, 50, 30);
        p.drawLine(35, 35, 65, 35);
        p.drawRect(18, 62, 64, 16);
        break;
    case Category::Sales:  // rising bars
        p.setBrush(Qt::white);
        p.drawRect(22, 55, 12, 25);
        p.drawRect(44, 42, 12, 38);
        p.drawRect(66, 25, 12, 55);
        break;
    case Category::Stock:  // stacked boxes
        p.drawRect(20, 50, 28, 28);
        p.drawRect(52, 50, 28, 28);
        p.drawRect(36, 20, 28, 28);
        break;
    case Category::Staff:  // a person
        p.drawEllipse(QPointF(50, 32), 12, 12);
        p.drawArc(24, 50, 52, 50, 0, 180 * 16);
        break;
    case Category::VAT: {  // a percent sign
        p.drawLine(28, 78, 72, 22);
        p.drawEllipse(QPointF(32, 30), 8, 8);
        p.drawEllipse(QPointF(68, 70), 8, 8);
        break;
    }
    case Category::Profit: {  // a rising line with its arrow
        QPainterPath line;
        line.moveTo(18, 75);
        line.lineTo(40, 52);
        line.lineTo(55, 62);
        line.lineTo(80, 30);
        p.drawPath(line);
        p.drawLine(80, 30, 66, 32);
        p.drawLine(80, 30, 79, 44);
        break;
    }
    case Category::Orders:  // a clipboard with lines
        p.drawRect(26, 20, 48, 62);
        p.drawLine(36, 38, 64, 38);
        p.drawLine(36, 52, 64, 52);
        p.drawLine(36, 66, 56, 66);
        break;
    case Category::Customers:  // two people
        p.drawEllipse(QPointF(36, 36), 9, 9);
        p.drawEllipse(QPointF(64, 36), 9, 9);
        p.drawArc(18, 52, 36, 40, 0, 180 * 16);
        p.drawArc(46, 52, 36, 40, 0, 180 * 16);
        break;
    case Category::Suppliers:  // a lorry
        p.drawRect(15, 35, 44, 30);
        p.drawRect(59, 45, 24, 20);
        p.drawEllipse(QPointF(30, 72), 6, 6);
        p.drawEllipse(QPointF(70, 72), 6, 6);
        break;
    case Category::Favourites: {  // a star
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 34 : 14;
            const double angle = (-90 + i * 36) * 3.14159265358979 / 180;
            const QPointF point(50 + radius * std::cos(angle), 54 + radius * std::sin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(star);
        break;
    }
    }
}

} // namespace

QPixmap CategoryPicture(ReportsMenu::Category category, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    p.setPen(Qt::NoPen);
    p.setBrush(colourOf(category));
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 16, 16);
    drawSymbol(p, category);
    return picture;
}
