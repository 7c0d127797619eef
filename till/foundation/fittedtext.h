#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// Figures on the till's screens are shown whole: where a figure is wider than its place at its
// usual size, it is drawn smaller, never cut.
namespace FittedText {
// The font at the largest point size, from font's own down to MinimumPointSize, at which the
// text is at most width pixels wide.
QFont fontFor(const QFont &font, const QString &text, int width);
constexpr int MinimumPointSize = 6;
} // namespace FittedText

// A label for a figure (a total, a count) that takes the room its layout gives it and draws
// its text smaller when it would not fit at the label's font.
class FittedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // The font the text is drawn in at the label's present width.
    QFont shownFont() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
