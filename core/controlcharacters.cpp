#include "core/controlcharacters.h"

namespace ControlCharacters {

namespace {

bool isControl(QChar character)
{
    return character.unicode() < 0x20;
}

} // namespace

qsizetype find(const QString &text, bool lineBreaks)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (lineBreaks && (character == u'\n' || character == u'\r'))
            continue;
        if (isControl(character))
            return i;
    }
    return -1;
}

QString removed(const QString &text)
{
    if (find(text) < 0)
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar character : text) {
        if (!isControl(character))
            kept.append(character);
    }
    return kept;
}

QString describe(QChar character)
{
    return QStringLiteral("code %1").arg(character.unicode());
}

QString refusal(const QString &caption, const QString &text, bool lineBreaks)
{
    const qsizetype at = find(text, lineBreaks);
    if (at < 0)
        return QString();
    return QStringLiteral("The %1 may not hold control characters: %2 at character %3.")
        .arg(caption, describe(text.at(at)))
        .arg(at + 1);
}

} // namespace ControlCharacters
