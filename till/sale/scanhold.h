#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Keeps the scans made while a message is shown over the sale screen. A scanner types its code
// and Enter into whatever window is in front: over a message, the Enter would close it and the
// code would be lost. While alive, the characters typed into a window other than the screen
// are held back, and an Enter after them makes them a scan, kept for the screen to ring up once
// the message has gone (the message stays up for the cashier). An Enter with nothing typed
// before it reaches the message as always.
class ScanHold : public QObject
{
public:
    explicit ScanHold(QWidget *screen);
    ~ScanHold() override;
    ScanHold(const ScanHold &) = delete;
    ScanHold &operator=(const ScanHold &) = delete;

    // The codes scanned so far, in order.
    const QStringList &scans() const { return m_scans; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_screen;
    QString m_typed;
    QStringList m_scans;
};
