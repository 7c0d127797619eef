#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Keys sent with their own time stamps on the keyboard's clock, as a scanner, a card reader or a
// person types them: each key gapMs after the one before. "\r" is Return, "\t" is Tab. A window
// takes the keys at its focus widget.
class TimedKeys
{
public:
    void type(QWidget *into, const QString &keys, qint64 gapMs)
    {
        QWidget *target = into->isWindow() && into->focusWidget() ? into->focusWidget() : into;
        for (const QChar key : keys) {
            m_clock += gapMs;
            send(target, key);
        }
    }
    // The keyboard sends nothing for ms.
    void pause(qint64 ms) { m_clock += ms; }

private:
    void send(QWidget *target, QChar key)
    {
        int code = int(key.toUpper().unicode());
        QString text(key);
        if (key == u'\r') {
            code = Qt::Key_Return;
        } else if (key == u'\t') {
            code = Qt::Key_Tab;
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, Qt::NoModifier, text);
            event.setTimestamp(ulong(m_clock));
            QApplication::sendEvent(target, &event);
        }
    }

    qint64 m_clock = 5000000;
};
