#include "till/foundation/fittedtext.h"

#include <QFontMetrics>
#include <QPainter>

QFont FittedText::fontFor(const QFont &font, const QString &text, int width)
{
    QFont fitted = font;
    // A font given in pixels is counted in points here; the steps are the same.
    const bool inPixels = font.pointSize() <= 0;
    int size = inPixels ? font.pixelSize() : font.pointSize();
    while (size > MinimumPointSize && QFontMetrics(fitted).horizontalAdvance(text) > width) {
        --size;
        if (inPixels)
            fitted.setPixelSize(size);
        else
            fitted.setPointSize(size);
    }
    return fitted;
}

QFont FittedLabel::shownFont() const
{
    return FittedText::fontFor(font(), text(), contentsRect().width());
}

QSize FittedLabel::minimumSizeHint() const
{
    // Any width will do: the text shrinks into it.
    return {1, QLabel::minimumSizeHint().height()};
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}
