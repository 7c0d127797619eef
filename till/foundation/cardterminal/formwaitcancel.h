#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The card terminal's wait window: borderless, maximised over the sale screen, taking all the
// till's input while it shows (application modal), so no sale key or second payment starts
// during a wait. The cashier can abandon the wait only after 20 seconds, and only with two
// presses: Cancel, then Confirm.
class TFormWaitCancel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int allowCancelAfterMs = 20000;

    // nowMs: the clock that decides when Cancel becomes available (a test's own clock).
    explicit TFormWaitCancel(std::function<qint64()> nowMs, QWidget *parent = nullptr);

    void ShowWait(const QString &text);
    void HideWait();
    bool IsCancelled() const { return m_cancelled; }
    // Called by the waiting loop at every poll: makes Cancel available once the clock has
    // passed 20 seconds since the window showed (the timer does the same in real time).
    void Poll();

    QTimer TimerAllowCancel;

    void TimerAllowCancelTimer();
    void BitBtnCancelClick();
    void BitBtnConfirmClick();

private:
    QLabel *PanelTitle = nullptr;
    QLabel *PanelInfo = nullptr;
    QLabel *LabelCancelNote = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    QPushButton *BitBtnConfirm = nullptr;

    std::function<qint64()> m_nowMs;
    qint64 m_shownAt = 0;
    bool m_cancelled = false;
};
