#include "platform/serial/serialportname.h"

#include <QRegularExpression>

QString SerialPortName::deviceFor(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.startsWith(u'/'))
        return name;

    static const QRegularExpression comPort(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?COM([0-9]{1,3}):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comPort.match(name);
    if (!match.hasMatch())
        return QString();
    const int number = match.captured(1).toInt();
    if (number < 1)
        return QString();
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}
