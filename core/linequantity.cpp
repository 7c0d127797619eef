#include "core/linequantity.h"

std::optional<qint64> LineQuantity::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (trimmed.size() > MaxDigits)
        return std::nullopt;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return trimmed.toLongLong();
}

QString LineQuantity::refusal(const QString &text, const QString &of)
{
    return QStringLiteral("The quantity \"%1\" of %2 is refused: please enter a whole number from 0 to %3.")
        .arg(text, of)
        .arg(Max);
}
