#pragma once

#include "distribution/harvester/tilllist.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QTimer;
class QToolButton;
class TFormTills;
class TWaitClass;

namespace Harvester {

// "Data Poll", Harvester's window: the till list to tick, the kinds of data sent, and the run
// log with its error count and duration. The run itself is PollRun; the till list TillList.
// Runs on the program's data module Office::DMDB, which must exist first.
//
// Started with the argument "task" (any case) it runs unattended: every till ticked, no
// question, 5 s after the window is shown; no message waits for anybody (see UnattendedMessages,
// which main() installs), and the program ends by itself with ExitCode().
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The exit codes of an unattended run.
    static constexpr int ExitClean = 0;       // a run without errors
    static constexpr int ExitRunErrors = 1;   // a run with errors
    static constexpr int ExitRefused = 2;     // no run: no connection, remote use, no till, a run in progress
    static constexpr int TaskDelayMs = 5000;
    static constexpr int LogRefreshMs = 100;  // how often a run on screen shows its new log lines

    explicit TForm1(const QStringList &arguments, QWidget *parent = nullptr);
    ~TForm1() override;

    static bool IsTaskRun(const QStringList &arguments);

    void LoadSettingsAndLogo();
    // Connects and recognises the user of user.txt; without one the run is by "Scheduled Task".
    // False when the program must end (no connection, or remote use refused).
    bool ConnectAndIdentifyUser();
    void LoadTillList();
    QString TillName(int index) const { return m_tills.tillName(index); }
    QString TillShare(int index) const { return m_tills.tillShare(index); }
    int CountTickedTills() const;

    void ButtonMTillsClick();
    void ButtonPollClick();
    void ButtonPrintClick();
    void TimerTaskTimer();
    void SpeedButtonSelectAllClick();
    void SpeedButtonSelectNoneClick();
    void ImageExitClick();

    int ExitCode() const { return m_exitCode; }
    // The last run's log, as saved and printed.
    const QStringList &RunLog() const { return m_runLog; }

    QString PollFolder;
    QString ImagesFolder;
    QString ProgramsFolder;  // where Crunza is: the programs' folder
    bool Unattended = false;
    int ErrorCount = 0;

    QLabel *PanelTop = nullptr;
    QLabel *ImageLogo = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *Panel617 = nullptr;
    QLabel *PanelAction = nullptr;
    QLabel *PanelMessage = nullptr;
    QToolButton *ButtonMTills = nullptr;
    QToolButton *ButtonPoll = nullptr;
    QToolButton *ButtonPrint = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QToolButton *SpeedButtonSelectAll = nullptr;
    QToolButton *SpeedButtonSelectNone = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLabel *PanelErrors = nullptr;
    QLabel *PanelDuration = nullptr;
    QListWidget *ListBoxLog = nullptr;
    QTimer *TimerTask = nullptr;
    TFormTills *FormTills = nullptr;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow, once
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void FormShow();
    // The hover line's text for one of the three pictures, empty for anything else.
    QString PictureName(const QObject *picture) const;
    void buildTop();
    QWidget *buildCommands();
    QWidget *buildTills();
    QWidget *buildFiles();
    QWidget *buildLog();
    void addLogLine(const QString &line);
    void showLogLines(const QStringList &more);
    // A failure for the daily log, and in a task run for the standard error output too.
    void tellFailure(const QString &text);
    void tellTaskError(const QString &text);
    void endTask(int exitCode);

    TillList m_tills;
    QStringList m_runLog;
    QStringList m_pendingLog;  // run-log lines not yet shown
    QElapsedTimer m_logShown;
    int m_exitCode = ExitClean;
    bool m_shownOnce = false;
};

} // namespace Harvester
