/*
 * Turns the fonts named by report forms into fonts sized in dots, and measures, cuts and breaks
 * text with them. A form font passes through freeFamily() and dotFont() into a short cached list,
 * and both elidedText() and layoutText() take their font from cachedDotFont(), so they measure
 * with the same one. Positions and widths are in dots, except that elidedText() takes its width in
 * millimetres and converts it. The list is shared by all callers and is built on first use.
 */
#include "platform/report/reportfonts.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ReportFonts {

// Case and surrounding blanks are ignored in the lookup, but a family that is not in the table
// comes back exactly as given.
QString freeFamily(const QString &family)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
    };
    return map.value(family.trimmed().toLower(), family);
}

QFont dotFont(const QFont &formFont)
{
    QFont font(freeFamily(formFont.family()));
    // A font sized in pixels reports -1 points and is taken as 10. With 72 points to the inch, 10
    // points are 166.67 dots, rounded to 167.
    const double points = formFont.pointSizeF() > 0 ? formFont.pointSizeF() : 10.0;
    font.setPixelSize(std::max(1, int(std::lround(points * DotsPerInch / 72.0))));
    font.setBold(formFont.bold());
    font.setItalic(formFont.italic());
    font.setUnderline(formFont.underline());
    // Metrics must not depend on the screen: no hinting at layout or drawing time.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

namespace {

struct CachedFont
{
    QFont formFont;
    DotFont dot;
};

// Emptied when the application object goes: fonts must not outlive it.
std::vector<CachedFont> *fontCache = nullptr;

void dropFontCache()
{
    delete fontCache;
    fontCache = nullptr;
}

} // namespace

// The reference holds only until a call that adds a font: push_back() may move the entries, and a
// full list is emptied first.
const DotFont &cachedDotFont(const QFont &formFont)
{
    // Few fonts per report: a short list searched in order beats hashing a font's key.
    if (!fontCache) {
        fontCache = new std::vector<CachedFont>;
        qAddPostRoutine(dropFontCache);
    }
    for (const CachedFont &entry : *fontCache) {
        if (entry.formFont == formFont)
            return entry.dot;
    }
    if (fontCache->size() >= 32)
        fontCache->clear();
    const QFont font = dotFont(formFont);
    fontCache->push_back({formFont, {font, QFontMetricsF(font)}});
    return fontCache->back().dot;
}

QString elidedText(const QString &text, const QFont &formFont, double widthMm)
{
    const QFontMetricsF &metrics = cachedDotFont(formFont).metrics;
    const double width = widthMm * DotsPerMm;
    // Trailing blanks do not count, so a text that is too wide only by its blanks is returned
    // whole, blanks included.
    QString measured = text;
    while (measured.endsWith(QLatin1Char(' ')))
        measured.chop(1);
    if (metrics.horizontalAdvance(measured) <= width)
        return text;
    return metrics.elidedText(measured, Qt::ElideRight, width);
}

} // namespace ReportFonts

namespace ReportFonts {

void layoutText(QTextLayout &layout, const QString &text, const QFont &formFont, double widthDots, bool wordWrap,
                Qt::Alignment alignment)
{
    QString prepared = text;
    // QTextLayout breaks lines at the separator character, not at '\n'. One character replaces
    // one, so positions in the text stay the same.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(prepared);
    layout.setFont(cachedDotFont(formFont).font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthDots);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

// A block 20 high in a rectangle from 100 to 150 starts at 130 when aligned to the bottom, at 115
// when centred and at 100 otherwise.
double alignedTop(const QRectF &rect, double height, Qt::Alignment alignment)
{
    if (alignment & Qt::AlignBottom)
        return rect.bottom() - height;
    if (alignment & Qt::AlignVCenter)
        return rect.top() + (rect.height() - height) / 2;
    return rect.top();
}

QRectF singleLineBox(const QString &text, const DotFont &font, const QRectF &rect, Qt::Alignment alignment)
{
    QString measured = text;
    while (measured.endsWith(QLatin1Char(' ')))
        measured.chop(1);
    const double width = font.metrics.horizontalAdvance(measured);
    const double height = font.metrics.height();
    // Nothing is cut here: a text wider than the rectangle sticks out on the left when
    // right-aligned and on both sides when centred.
    double left = rect.left();
    if (alignment & Qt::AlignRight)
        left = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = rect.left() + (rect.width() - width) / 2;
    return QRectF(left, alignedTop(rect, height, alignment), width, height);
}

} // namespace ReportFonts
