#include "till/foundation/peripherals/receiptline.h"

#include <algorithm>

namespace {

// From the right: each figure at its column, or further left as far as it must to end before
// the figure after it (with a blank between) or at the width.
QList<std::pair<int, QString>> placeFigures(const QList<ReceiptLine::Figure> &figures, int width, int &textEnd)
{
    QList<std::pair<int, QString>> placed;
    int end = width;
    for (auto figure = figures.crbegin(); figure != figures.crend(); ++figure) {
        if (figure->text.isEmpty())
            continue;
        const int start = std::max(0, std::min(figure->column, end - int(figure->text.size())));
        placed.prepend({start, figure->text});
        end = start - 1;
    }
    // The text keeps a blank before the first figure.
    textEnd = placed.isEmpty() ? width : std::max(0, end);
    return placed;
}

} // namespace

int ReceiptLine::textRoom(const QList<Figure> &figures, int width)
{
    int room = 0;
    placeFigures(figures, width, room);
    return room;
}

QString ReceiptLine::layout(const QString &text, const QList<Figure> &figures, int width)
{
    int room = 0;
    const QList<std::pair<int, QString>> placed = placeFigures(figures, width, room);
    QString line = text.left(room);
    for (const auto &[start, figure] : std::as_const(placed)) {
        if (line.size() < start)
            line += QString(start - line.size(), u' ');
        else if (!line.isEmpty() && !line.endsWith(u' '))
            line += u' ';  // only when the figures cannot all fit: still apart
        line += figure;
    }
    return line;
}

QStringList ReceiptLine::wrap(const QString &line, int width)
{
    if (width <= 0 || line.size() <= width)
        return {line};
    QStringList lines;
    for (qsizetype at = 0; at < line.size(); at += width)
        lines << line.mid(at, width);
    return lines;
}
