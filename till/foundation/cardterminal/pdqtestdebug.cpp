#include "till/foundation/cardterminal/pdqtestdebug.h"

#include "platform/messages/messages.h"

pdq_test_debug::pdq_test_debug(PdqTiming timing)
    : m_timing(std::move(timing))
{
}

void pdq_test_debug::logCall(const char *name) const
{
    m_log.Write(QStringLiteral("pdq_test_debug::") + QLatin1String(name));
}

bool pdq_test_debug::Configure(const QString &dataPath)
{
    m_dataPath = dataPath;
    m_log.Off();
    m_pending = false;
    return true;
}

bool pdq_test_debug::StartLogin()
{
    logCall("StartLogin");
    return true;
}

bool pdq_test_debug::ProcessLogin()
{
    logCall("ProcessLogin");
    return true;
}

bool pdq_test_debug::Logout()
{
    logCall("Logout");
    return true;
}

bool pdq_test_debug::Purchase(const Money &, const Money &)
{
    logCall("Purchase");
    m_pending = true;
    return true;
}

bool pdq_test_debug::Refund(const Money &)
{
    logCall("Refund");
    m_pending = true;
    return true;
}

bool pdq_test_debug::PushOfflineTrans()
{
    logCall("PushOfflineTrans");
    return true;
}

bool pdq_test_debug::StartGetReport()
{
    logCall("StartGetReport");
    return true;
}

bool pdq_test_debug::IsComplete()
{
    m_timing.pause(pollPauseMs);
    m_timing.processEvents();
    return true;
}

bool pdq_test_debug::ProcessResult()
{
    bool result = true;
    if (m_pending) {
        m_pending = false;
        m_receiptLines = {QStringLiteral("-pdq_test_debug-"), QStringLiteral("1234 5678 1234 5678")};
        if (m_printCallback)
            m_printCallback(m_receiptLines);
        result = Messages::confirm(QStringLiteral("Accept Card?"), QStringLiteral("pdq_test_debug"));
    }
    m_name = QStringLiteral("test");
    return result;
}

void pdq_test_debug::GetReport(QStringList &list) const
{
    list << QStringLiteral("-pdq_test_debug-") << QStringLiteral("0123456789");
}

QString pdq_test_debug::GetResultMsg()
{
    m_resultMessage = QStringLiteral("pdq_test_debug::GetResultMsg");
    return m_resultMessage;
}
