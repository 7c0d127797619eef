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

} // namespace

QString ReportLayout::PadLine(const QString &label, const QString &value)
{
    const auto [name, count] = nameAndCount(label);
    // The count follows its name after two blanks, as on screen, unless the name must give way.
    const int countColumn = int(name.size()) + 2;
    const QString line = ReceiptLine::layout(name, {{count, countColumn}, {value, LabelWidth}}, ReceiptFile::LineWidth);
    // Short lines keep their full label column, blanks included.
    return value.isEmpty() && line.size() < LabelWidth ? line.leftJustified(LabelWidth, u' ') : line;
}

QString ReportLayout::stamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}
