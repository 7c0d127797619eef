#pragma once

#include "core/money.h"
#include "till/foundation/cardterminal/pdqdriverlog.h"
#include "till/foundation/cardterminal/pdqreceiptcallback.h"
#include "till/foundation/cardterminal/pdqtiming.h"

#include <QString>
#include <QStringList>

// The card-terminal simulator (PDQTypeID 1), for trying the till without a terminal: it logs
// each call, answers every poll after half a second, prints a two-line test receipt and asks
// the operator whether to accept the card.
class pdq_test_debug
{
public:
    static constexpr int pollPauseMs = 500;

    explicit pdq_test_debug(PdqTiming timing);

    bool Configure(const QString &dataPath);
    void SetLogFile(const QString &path, bool on) { m_log.SetLogFile(path, on); }
    void SetPrintCallback(PdqReceiptCallback callback) { m_printCallback = std::move(callback); }
    void SetReference(const QString &reference) { m_reference = reference; }

    bool StartLogin();
    bool ProcessLogin();
    bool Logout();
    // The amounts are not used: the operator decides.
    bool Purchase(const Money &amount, const Money &cashBack);
    bool Refund(const Money &amount);
    bool PushOfflineTrans();
    bool StartGetReport();
    bool IsComplete();
    // With a purchase or refund pending: prints the test receipt and asks "Accept Card?".
    bool ProcessResult();
    void GetReport(QStringList &list) const;
    QString GetResultMsg();
    QString GetTenderName() const { return m_name; }

private:
    void logCall(const char *name) const;

    PdqTiming m_timing;
    PdqDriverLog m_log;
    PdqReceiptCallback m_printCallback;
    QStringList m_receiptLines;
    QString m_dataPath;
    QString m_resultMessage;
    QString m_name;
    QString m_reference;
    bool m_pending = false;
};
