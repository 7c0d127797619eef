#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An answer file of the terminal software, as far as it has been written: its first line split
// at every comma (no quoting, no trimming), and the three fields the till uses. The one reader
// of an answer, whether the till waits for it or finds it late.
class OciusAnswer
{
public:
    static constexpr int ResultField = 0;
    static constexpr int TenderNameField = 12;
    static constexpr int MessageField = 17;

    // The bytes of an answer file: the first line ends at the first CR or LF; without one the
    // whole text so far is the line.
    static OciusAnswer FromFile(const QByteArray &bytes);
    static OciusAnswer FromLine(const QString &line);

    // A line end was written.
    bool IsEnded() const { return m_ended; }
    const QString &Line() const { return m_line; }
    const QStringList &Fields() const { return m_fields; }
    // A result number and every field up to the message: an answer the till can decide on.
    bool IsComplete() const { return Problem().isEmpty(); }
    // Why the answer cannot be decided on; empty when it can.
    QString Problem() const;
    int ResultId() const;
    QString TenderName() const { return m_fields.value(TenderNameField); }
    QString Message() const { return m_fields.value(MessageField); }

private:
    bool m_ended = false;
    QString m_line;
    QStringList m_fields;
};
