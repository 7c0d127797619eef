#pragma once

#include "platform/files/paths.h"
#include "platform/files/replacingwriter.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DbSession;
class Folder;

// One till a run serves: its name and its share as Tills.txt writes them.
struct PollTill
{
    QString name;
    QString share;
};

// One data poll: the master-data tables of the back-office database are written as table files
// into <poll folder>/tempdb/, Crunza packs them into <poll folder>/harvester.zip, and each till
// gets the new or changed pictures, the archive and a ready flag in its root folder. The run
// writes its log (kept here, shown by the window through the hooks), saves it under Comms/ and
// counts its errors; it never stops early and never asks anything. The log is written to
// Comms/ line by line as the run goes ("<start> unfinished.txt"), and renamed to its end time
// when the run ends, so a run that is stopped leaves what it did.
//
// What a till may rely on:
//  - the eight table files come from one read-only transaction: one snapshot of the database;
//  - nothing is half-written where it reads: the archive, the flag and each picture are
//    written under a new name, checked whole and renamed into place, the old flag deleted
//    first; the share and its folders are opened without following a link and written
//    relative to, so a link in place of the share, a folder or a file is never written through
//    (that till fails);
//  - the archive, which holds the staff's passwords, is readable by its owner only;
//  - a till whose archive was not written whole gets no flag and counts as an error;
//  - a till gets its flag when the package was built and its own steps succeeded, whatever
//    happened at other tills; without a package no archive or flag is touched at any till
//    (the pictures are still sent);
//  - pictures keep the source's modification time, so the next run skips them.
class PollRun
{
public:
    // What the window shows while the run works; every hook may be left empty.
    struct Hooks
    {
        std::function<void(const QString &)> logLine;     // a line added to the run log
        std::function<void(const QString &)> busy;        // the busy window's text
        std::function<void(const QString &)> selectKind;  // the kind of data being sent (Files list)
        std::function<void(const QString &)> dailyLog;    // a failure, for the program's daily log
        std::function<void(const QString &)> beforeTable; // a table file is about to be written
    };

    struct Setup
    {
        QString pollFolder;    // <settings folder>/harvester/
        QString imagesFolder;  // the back office's pictures
        QString userName;      // who started the run, for the log
        bool unattended = false;
        QString programsFolder = Paths::programsFolder();  // where Crunza is
        ReplacingWriter *writer = nullptr;  // what writes into the tills' folders; null: the plain one
    };

    // The kinds of data the window lists.
    static const QStringList &Kinds();
    static const QString WorkFolderName;  // "tempdb"
    static const QString LogFolderName;   // "Comms"
    static const QString UnfinishedLogSuffix;  // " unfinished.txt"

    PollRun(DbSession &backOffice, Setup setup, Hooks hooks = {});
    ~PollRun();

    // Runs the whole poll for the tills, in their order.
    void run(const QList<PollTill> &tills);

    // The steps, also on their own (tests, the benchmark): the table files into an emptied work
    // folder open to the poll's account only (false when any failed), then the package (false:
    // no archive), after which the work folder is removed.
    bool exportTables();
    bool buildPackage();
    void serveTill(const PollTill &till, bool packageBuilt);

    int errorCount() const { return m_errors; }
    qint64 durationMs() const { return m_durationMs; }
    // The run log's lines as shown: "yyyy-MM-dd HH:mm:ss: text".
    const QStringList &log() const { return m_log; }
    QString savedLogFile() const { return m_savedLogFile; }
    // The tills refused for their share, each as its log line names it.
    const QStringList &refusedTills() const { return m_refused; }
    QString archiveFile() const;
    QString workFolder() const;

    // The tills this run left without their data (an error while serving them, or no package),
    // by name, in their order.
    const QStringList &undeliveredTills() const { return m_undelivered; }

    // "Finished Polling Data!  Found: n Error(s)!", naming the tills left without their data:
    // "...  Not delivered to: TILL2, TILL5."
    QString finalMessage() const;

private:
    void addLogLine(const QString &text);
    void busy(const QString &text);
    void selectKind(const QString &kind);
    void fail(const QStringList &logLines, const QString &dailyText);
    bool prepareWorkFolder();
    bool packArchive();
    void failFolder(const QString &path, const QString &missingText, const QString &why);
    void copyNewerImages(const QString &source, const Folder &target);
    bool copyOneFile(const QString &source, const Folder &folder, const QString &name, bool onlyWhenNewer,
                     ReplacingWriter::Access access = ReplacingWriter::Access::AsBefore);
    ReplacingWriter &writer();
    void sendArchiveAndFlag(const Folder &poll, int errorsBefore);
    void serveTillSteps(const PollTill &till, bool packageBuilt);
    QString undeliveredLine() const;
    // Why a till's share cannot be served (empty, or not a full path); empty when it can.
    static QString shareRefusal(const PollTill &till, const QString &root);
    void startLogFile();
    void writeToLogFile(const QString &line);
    bool saveLogFile();

    DbSession &m_backOffice;
    Setup m_setup;
    Hooks m_hooks;
    int m_errors = 0;
    qint64 m_durationMs = 0;
    QStringList m_log;
    QString m_savedLogFile;
    QString m_lastCopyError;
    QStringList m_refused;
    QStringList m_undelivered;
    QFile m_logFile;  // the log as it is written, while the run goes
    std::unique_ptr<ReplacingWriter> m_ownWriter;
};
