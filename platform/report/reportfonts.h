#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

// The report forms name Windows fonts; the engine draws free fonts of the same metrics class
// (installed by scripts/setup.sh: fonts-liberation, fonts-dejavu-core):
//   Arial, Helvetica, MS Sans Serif, Microsoft Sans Serif  -> Liberation Sans
//   Times New Roman, Times                                  -> Liberation Serif
//   Courier New, Courier                                    -> Liberation Mono
//   Verdana, Tahoma                                         -> DejaVu Sans
// Any other family is used as it stands.
namespace ReportFonts {

QString freeFamily(const QString &family);

// Layout and drawing work in dots of 1/1200 inch: the font of a form element sized in dots.
constexpr double DotsPerInch = 1200.0;
constexpr double DotsPerMm = DotsPerInch / 25.4;
QFont dotFont(const QFont &formFont);

// A form font in dots with its metrics, kept for the fonts a report uses over and over (a report
// has a handful, and a page thousands of texts).
struct DotFont
{
    QFont font;
    QFontMetricsF metrics;
};
const DotFont &cachedDotFont(const QFont &formFont);

// A text that stays one line however wide: no wrapping and no line break. Such a text needs no
// line breaking to be measured or drawn, only its font's metrics.
inline bool isSingleLine(const QString &text, bool wordWrap)
{
    return !wordWrap && !text.contains(QLatin1Char('\n'));
}

// The top of a block of that height placed in rect by the vertical alignment.
double alignedTop(const QRectF &rect, double height, Qt::Alignment alignment);
// Where a one-line text is drawn in rect (in dots): its width without trailing blanks and the
// font's height, placed by the alignment. The painter draws there and the page check measures
// the same box.
QRectF singleLineBox(const QString &text, const DotFont &font, const QRectF &rect, Qt::Alignment alignment);

// The one-line text as it fits the width: itself when it does, else cut and ending in "…".
QString elidedText(const QString &text, const QFont &formFont, double widthMm);

} // namespace ReportFonts

#include <QTextLayout>

namespace ReportFonts {

// The one place text is broken into lines, for measuring and for drawing alike: the text of a
// label (line breaks kept, wrapped at the width when asked) laid out in dots.
void layoutText(QTextLayout &layout, const QString &text, const QFont &formFont, double widthDots,
                bool wordWrap, Qt::Alignment alignment);

} // namespace ReportFonts
