#pragma once

#include "platform/log/logwriter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The sales sync's log: one file per start date, logs/tradepump/yyyy-mm-dd.log in the till's work
// folder, each entry one line "yyyy-mm-dd hh:nn:ss - <text>". A line that cannot be written is
// lost; the program goes on. Nothing is written before open().
class TradepumpLog
{
public:
    // "<work folder>/logs/tradepump/<yyyy-mm-dd>.log".
    static QString fileNameFor(const QString &workFolder, const QDate &startDate);

    // Fixes the file for the whole run: a run past midnight keeps writing to its start date's file.
    void open(const QString &fileName);
    const QString &fileName() const { return m_writer.logFileName(); }

    void write(const QString &text);
    void error(const QString &message);  // "ERROR: " + message
    // Several entries (those of one batch of lines) written together, in one append.
    void writeAll(const QStringList &texts);

    // Called after every entry, so the window stays painted during long copies.
    void setPump(std::function<void()> pump) { m_pump = std::move(pump); }

private:
    static QString entry(const QString &text);

    LogWriter m_writer;
    std::function<void()> m_pump;
};
