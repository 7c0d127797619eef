#include "till/foundation/cardterminal/ociusanswer.h"

OciusAnswer OciusAnswer::FromFile(const QByteArray &bytes)
{
    qsizetype lineEnd = -1;
    for (qsizetype index = 0; index < bytes.size() && lineEnd < 0; ++index) {
        if (bytes.at(index) == '\r' || bytes.at(index) == '\n')
            lineEnd = index;
    }
    OciusAnswer answer = FromLine(QString::fromUtf8(lineEnd >= 0 ? bytes.left(lineEnd) : bytes));
    answer.m_ended = lineEnd >= 0;
    return answer;
}

OciusAnswer OciusAnswer::FromLine(const QString &line)
{
    OciusAnswer answer;
    answer.m_line = line;
    answer.m_fields = line.split(u',');
    return answer;
}

QString OciusAnswer::Problem() const
{
    bool isNumber = false;
    m_fields.value(ResultField).toInt(&isNumber);
    if (!isNumber)
        return QStringLiteral("The card terminal's answer has no result: \"%1\".").arg(m_fields.value(ResultField));
    if (m_fields.size() <= MessageField)
        return QStringLiteral("The card terminal's answer is too short: %1 fields.").arg(m_fields.size());
    return QString();
}

int OciusAnswer::ResultId() const
{
    return m_fields.value(ResultField).toInt();
}
