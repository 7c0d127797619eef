#pragma once

#include "distribution/tradepump/salessync.h"
#include "distribution/tradepump/tradepumplog.h"
#include "till/foundation/possetupclass.h"

#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;

// Tradepump's window: a strip across the top of the screen that warns while the back office
// cannot be reached, and the timer that drives the sales sync cycle. The strip never takes the
// focus from POS, neither when it shows nor when it is clicked.
//
// Start() does the start-up; a false result means the program ends at once without a word
// (no till settings, or training mode, in which nothing is sent to the back office).
class TFormTradepump : public QWidget
{
    Q_OBJECT

public:
    static constexpr int StripHeight = 73;

    explicit TFormTradepump(QWidget *parent = nullptr);

    // The window title, also the program's name towards the user.
    static QString Title();
    // The single-instance key and its folder (the till root): one Tradepump per till.
    static QString InstanceKey();
    static QString InstanceFolder();

    bool Start();

    bool CheckSettings();
    void CreateWorkFolders();
    void OpenLog();

    TPOSSetupClass &Setup() { return m_setup; }
    TSalesSync &Sync() { return m_sync; }
    TradepumpLog &Log() { return m_log; }
    QTimer &Timer1() { return m_timer; }

public slots:
    // One cycle of the sales sync, then the exit test; re-arms the timer unless the program ends.
    void Timer1Timer();
    // Shows the strip without activating it.
    void ShowBanner();
    void HideBanner();
    // A second Tradepump asks for the strip: it comes up only while the back office cannot be
    // reached, since it says the connection was lost.
    void ShowBannerIfLost();
    bool ConnectionLost() const { return m_connectionLost; }
    void ImageExitClick();

signals:
    // The program is to end (exit flag found); the main loop quits on it.
    void terminateRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildStrip();
    void PlaceStrip();
    void Pump();
    void Terminate();

    TPOSSetupClass m_setup;
    TradepumpLog m_log;
    TSalesSync m_sync;
    QTimer m_timer;
    QFrame *m_panelTop = nullptr;
    QLabel *m_panelServer = nullptr;
    QLabel *m_imageExit = nullptr;
    bool m_ending = false;
    bool m_connectionLost = false;  // the last cycle could not reach the back office
};
