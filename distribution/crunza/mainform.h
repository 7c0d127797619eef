#pragma once

#include "distribution/crunza/crunzarun.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

// Crunza's small window: what is being packed or unpacked, and how far it has got. It only
// shows the run; the work itself is CrunzaRun's. The run starts by itself once the window has
// been drawn, and the application ends when it is over.
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMainForm(const CrunzaCommandLine &commandLine, QWidget *parent = nullptr);

    // The program's exit code: that of the run, or a failure when the window was closed
    // before an asked operation could run.
    int exitCode() const { return m_exitCode; }
    bool hasRun() const { return m_hasRun; }
    QString message() const { return m_run.message(); }

signals:
    void finished(int exitCode);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void TimerStartTimer();
    void ZipForgeQVFileProgress(const QString &fileName, int percent);
    void ZipForgeQVOverallProgress(int percent);

private:
    void FormShow();
    void FormPaint();
    void buildLayout();
    static void setElidedText(QLabel *label, const QString &text);

    CrunzaRun m_run;

    QLabel *LabelSrc = nullptr;
    QLabel *LabelDest = nullptr;
    QLabel *LabelFile = nullptr;
    QLabel *Image1 = nullptr;
    QProgressBar *ProgressBarFile = nullptr;
    QProgressBar *ProgressBarAll = nullptr;
    QTimer *TimerStart = nullptr;
    QTimer *m_unpaintedStart = nullptr;

    bool m_painted = false;
    bool m_running = false;
    bool m_hasRun = false;
    int m_exitCode = CrunzaRun::ExitSucceeded;
};
