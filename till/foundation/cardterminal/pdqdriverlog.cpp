#include "till/foundation/cardterminal/pdqdriverlog.h"

#include <QFile>

void PdqDriverLog::Write(const QString &text) const
{
    if (!m_on || m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(text.toUtf8() + "\r\n");
}
