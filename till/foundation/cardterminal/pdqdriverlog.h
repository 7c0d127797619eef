#pragma once

#include <QString>

// The card-terminal drivers' log (pqdlog.txt in the till's work folder): each line is appended
// with CR LF, the file created when missing; nothing is written while the log is off and a
// file error loses the line without a word. No card number, PIN or receipt line is ever
// handed to it.
class PdqDriverLog
{
public:
    void SetLogFile(const QString &path, bool on)
    {
        m_path = path;
        m_on = on;
    }
    void Off() { m_on = false; }
    bool IsOn() const { return m_on; }
    void Write(const QString &text) const;

private:
    QString m_path;
    bool m_on = false;
};
