#include "till/endofday/reportrows.h"

#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptline.h"

#include <QRegularExpression>

namespace {

// "NAME  12" as the name and its count; a label without a count is all name.
std::pair<QString, QString> nameAndCount(const QString &label)
{
    static const QRegularExpression counted(QStringLiteral("^(.*\\S)  (-?\\d+)$"));
    const QRegularExpressionMatch match = counted.match(label);
    if (!match.hasMatch())
        return {label, QString()};
    return {match.captured(1), match.captured(2)};
}

// Two names joined by " - " (a department's category and its own name) cut to the room each
// keeps some of its own: cut as one, the first would take all of it.
QString fitTwoNames(const QString &name, int room)
{
    const QString joint = QStringLiteral(" - ");
    const qsizetype at = name.indexOf(joint);
    const int shared = room - int(joint.size());
    if (name.size() <= room || at < 0 || shared < 2)
        return name;
    const QString first = name.left(at);
    const QString second = name.mid(at + joint.size());
    int firstRoom = shared / 2;
    if (first.size() < firstRoom)
        firstRoom = int(first.size());
    else if (second.size() < shared - firstRoom)
        firstRoom = shared - int(second.size());
    return first.left(firstRoom) + joint + second.left(shared - firstRoom);
}

} // namespace

QString ReportLayout::PadLine(const QString &label, const QString &value)
{
    auto [name, count] = nameAndCount(label);
    // The count follows its name after two blanks, as on screen, unless the name must give way.
    const QList<ReceiptLine::Figure> figures = {{count, int(name.size()) + 2}, {value, LabelWidth}};
    name = fitTwoNames(name, ReceiptLine::textRoom(figures, ReceiptFile::LineWidth));
    const QString line = ReceiptLine::layout(name, figures, ReceiptFile::LineWidth);
    // Short lines keep their full label column, blanks included.
    return value.isEmpty() && line.size() < LabelWidth ? line.leftJustified(LabelWidth, u' ') : line;
}

QString ReportLayout::stamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}
