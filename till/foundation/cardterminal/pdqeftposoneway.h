#pragma once

#include "core/money.h"
#include "platform/cardlib/cardterminallibrary.h"

#include <QString>

// The library driver (PDQTypeID 2): hands each payment to the card-terminal library
// "pdq_eftpos_oneway" and takes its answer, approved when the answer's low byte is not 0.
// No login, report, offline queue or receipts; every call answers at once.
class pdq_eftpos_oneway
{
public:
    // programsFolder: where the library is looked for first (empty: the running program's).
    explicit pdq_eftpos_oneway(QString programsFolder = QString());

    // Loads the library and binds whichever entry points it has; true when it loaded.
    bool Load();
    bool IsLoaded() const { return m_library.isLoaded(); }
    QString LoadError() const { return m_library.errorString(); }
    // Stores the values and passes them on; false when the library has no setup.
    bool Setup(const QString &port, int baud, int merchantId);
    void SetLogFile(const QString &path, bool on);
    // The library's answer, or 0 (a decline) when it has no such entry point. The amount
    // reaches the library as the nearest single-precision number; the cash back is not passed.
    int Purchase(const Money &amount, const Money &cashBack);
    int Refund(const Money &amount);

    static bool IsApproved(int answer) { return (answer & 0xFF) != 0; }

    const QString &Port() const { return m_port; }
    int BaudRate() const { return m_baud; }
    int MerchantId() const { return m_merchantId; }

private:
    QString m_programsFolder;
    CardTerminalLibrary m_library;
    QString m_port;
    int m_baud = 0;
    int m_merchantId = 0;
};
