#include "till/endofday/reportrows.h"

QString ReportLayout::PadLine(const QString &label, const QString &value)
{
    return label.leftJustified(LabelWidth, QLatin1Char(' ')) + value;
}

QString ReportLayout::stamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}
