#pragma once

#include "till/endofday/reportwindow.h"
#include "till/endofday/reportrows.h"
#include "till/foundation/xzswitches.h"

#include <QDateTime>

#include <functional>

class QTableWidget;
class TDMHWS;
namespace Till { class TDMDB; }

// The manager menu's X read: the takings of the current period (the sale lines since the last
// Z read), by the groups of sections XZConfig.ini switches on, shown on screen; Print saves
// them as receipts/XRead/<stamp>.TXT and prints it. The X read writes nothing to the database.
//
// Entry point for the manager menu ("X-Read" button, after its rights check):
//     bool runXRead(TDMHWS &hws, Till::TDMDB &db, QWidget *parent = nullptr);
// It builds the report and shows the window modally until it is closed; false when the report
// could not be built (the failing query's error has been shown), and then nothing is shown.
class TFormXRead : public ReportWindow
{
    Q_OBJECT

public:
    TFormXRead(TDMHWS &hws, Till::TDMDB &db, QWidget *parent = nullptr);

    // The clock of the stamp; the system clock unless a test sets another.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // What showing the window does: takes the stamp, reads the switches and builds the report
    // behind the busy window. False when a query failed.
    bool FormShow();
    void LoadSettings();
    // The sections of the switches as they stand, from the period's sale lines. Raises when a
    // query fails (its error was shown by the data module).
    ReportRows BuildSections();

    void ButtonPrintClick() override;
    // The receipt of the report as shown, saved under the stamp; a failure is logged and shown.
    void SaveXReadReceipt();
    QString ReceiptPath() const;

    QString ReceiptStamp;
    XZSwitches Switches;

private:
    QTableWidget *StringGridXRead = nullptr;  // the frame's grid

    Till::TDMDB &m_db;
};

bool runXRead(TDMHWS &hws, Till::TDMDB &db, QWidget *parent = nullptr);
