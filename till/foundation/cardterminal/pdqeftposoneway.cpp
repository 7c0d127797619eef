#include "till/foundation/cardterminal/pdqeftposoneway.h"

#include <QFile>

pdq_eftpos_oneway::pdq_eftpos_oneway(QString programsFolder)
    : m_programsFolder(std::move(programsFolder))
{
}

bool pdq_eftpos_oneway::Load()
{
    return m_library.load(QStringLiteral(EFTPOS_ONEWAY_LIBRARY_NAME), m_programsFolder);
}

bool pdq_eftpos_oneway::Setup(const QString &port, int baud, int merchantId)
{
    m_port = port;
    m_baud = baud;
    m_merchantId = merchantId;
    if (!m_library.setup)
        return false;
    const QByteArray portText = port.toLocal8Bit();
    m_library.setup(portText.constData(), baud, merchantId);
    return true;
}

void pdq_eftpos_oneway::SetLogFile(const QString &path, bool on)
{
    if (!m_library.log)
        return;
    const QByteArray pathText = QFile::encodeName(path);
    m_library.log(pathText.constData(), on ? 1 : 0);
}

int pdq_eftpos_oneway::Purchase(const Money &amount, const Money &)
{
    if (!m_library.purchase)
        return 0;
    return m_library.purchase(static_cast<float>(amount.toDouble()));
}

int pdq_eftpos_oneway::Refund(const Money &amount)
{
    if (!m_library.refund)
        return 0;
    return m_library.refund(static_cast<float>(amount.toDouble()));
}
