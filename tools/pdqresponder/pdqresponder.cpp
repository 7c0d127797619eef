// PdqResponder: plays the card-terminal software's side of the file exchange, for tests and
// for the demo till. It reads the till's pdq_commidea_ociusforpc.ini for the folders and file
// names, takes each <command>.in from the command folder, writes the card receipts or the
// report into the receipt folder and answers in <command>.out.
//
//   PdqResponder <settings file> [--script <file>] [--received <file>]
//
// The script holds one step per answered command (logout00 gets no answer and takes none);
// when it runs out every command is approved:
//   approve [tender]          result 0, field 12 the tender name (VISA), field 17 "APPROVED"
//   decline <code> <message>  result <code>, field 17 the message
//   short                     an answer of three fields
//   emptyline                 an answer whose first line is empty
//   noeol                     an approval without a line end
//   hold                      the approval is written once <command folder>release exists
//   halves [bytes]            the approval's first bytes (half of it unless given), then the
//                             rest once release exists
//   none                      no answer at all
// --received appends every command record as it arrived, byte for byte.
#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

struct Folders
{
    QString commands;
    QString receipts;
    QString merchant;
    QString customer;
    QString report;
};

QString folderOf(const QString &value)
{
    const QString folder = Paths::fromSettings(value);
    return folder.isEmpty() ? QStringLiteral("./") : folder;
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray answer(const QString &code, const QString &tender, const QString &message)
{
    QStringList fields(21);
    fields[0] = code;
    fields[1] = QStringLiteral("1001");
    fields[12] = tender;
    fields[17] = message;
    return fields.join(u',').toUtf8();
}

void waitForRelease(const Folders &folders)
{
    const QString release = folders.commands + QStringLiteral("release");
    while (!QFile::exists(release))
        QThread::msleep(5);
    QFile::remove(release);
}

class Responder
{
public:
    Responder(Folders folders, QStringList script, QString received)
        : m_folders(std::move(folders))
        , m_script(std::move(script))
        , m_received(std::move(received))
    {
    }

    void run()
    {
        for (;;) {
            const QStringList commands = QDir(m_folders.commands).entryList({QStringLiteral("*.in")}, QDir::Files, QDir::Name);
            for (const QString &name : commands)
                handle(name);
            QThread::msleep(10);
        }
    }

private:
    void handle(const QString &name)
    {
        const QString path = m_folders.commands + name;
        // Only a plain command file is taken: a link, FIFO or folder of that name is left alone.
        const RegularFile::Result file = RegularFile::read(path);
        if (!file.ok())
            return;
        const QByteArray record = file.data;
        // Recorded before the command file goes, so a command taken is a command recorded.
        if (!m_received.isEmpty()) {
            QFile log(m_received);
            if (log.open(QIODevice::WriteOnly | QIODevice::Append))
                log.write(record);
        }
        QFile::remove(path);
        const QString command = name.chopped(3);
        if (command == QStringLiteral("logout00"))
            return;
        writeDocuments(command, QString::fromUtf8(record));
        respond(command);
    }

    void writeDocuments(const QString &command, const QString &record)
    {
        const QStringList fields = record.trimmed().split(u',');
        if (command == QStringLiteral("trec0000")) {
            const QString kind = fields.value(2) == QStringLiteral("02") ? QStringLiteral("REFUND") : QStringLiteral("SALE");
            const QString amount = fields.value(10);
            for (const auto &[name, copy] : {std::pair{m_folders.merchant, "MERCHANT COPY"}, {m_folders.customer, "CUSTOMER COPY"}}) {
                if (!name.isEmpty())
                    writeWhole(m_folders.receipts + name, QStringLiteral("%1\r\n%2\r\nVISA ************1234\r\nAMOUNT %3\r\n")
                                                              .arg(QLatin1String(copy), kind, amount)
                                                              .toUtf8());
            }
        } else if (command == QStringLiteral("report00") && !m_folders.report.isEmpty()) {
            const QString title = fields.value(1) == QStringLiteral("2") ? QStringLiteral("X REPORT") : QStringLiteral("Z REPORT");
            writeWhole(m_folders.receipts + m_folders.report, (title + QStringLiteral("\r\nTRANSACTIONS 3\r\nTOTAL 42.00\r\n")).toUtf8());
        }
    }

    void respond(const QString &command)
    {
        const QStringList step = m_script.isEmpty() ? QStringList{QStringLiteral("approve")}
                                                    : m_script.takeFirst().split(u' ', Qt::SkipEmptyParts);
        const QString what = step.value(0);
        const QString out = m_folders.commands + command + QStringLiteral(".out");
        const QByteArray approval = answer(QStringLiteral("0"), step.size() > 1 && what == QStringLiteral("approve") ? step.at(1) : QStringLiteral("VISA"),
                                           QStringLiteral("APPROVED"));
        if (what == QStringLiteral("none"))
            return;
        if (what == QStringLiteral("decline")) {
            writeWhole(out, answer(step.value(1), QStringLiteral("VISA"), QStringList(step.mid(2)).join(u' ')) + "\r\n");
        } else if (what == QStringLiteral("short")) {
            writeWhole(out, "0,1,2\r\n");
        } else if (what == QStringLiteral("emptyline")) {
            writeWhole(out, "\r\n" + approval + "\r\n");
        } else if (what == QStringLiteral("noeol")) {
            writeWhole(out, approval);
        } else if (what == QStringLiteral("hold")) {
            waitForRelease(m_folders);
            writeWhole(out, approval + "\r\n");
        } else if (what == QStringLiteral("halves")) {
            QFile file(out);
            if (!file.open(QIODevice::WriteOnly))
                return;
            const qsizetype cut = step.size() > 1 ? step.at(1).toInt() : approval.size() / 2;
            file.write(approval.left(cut));
            file.flush();
            waitForRelease(m_folders);
            file.write(approval.mid(cut) + "\r\n");
        } else {
            writeWhole(out, approval + "\r\n");
        }
    }

    Folders m_folders;
    QStringList m_script;
    QString m_received;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fputs("usage: PdqResponder <pdq_commidea_ociusforpc.ini> [--script <file>] [--received <file>]\n", stderr);
        return 2;
    }
    const IniFile ini(arguments.at(1));
    Folders folders;
    folders.commands = folderOf(ini.readString(QStringLiteral("general"), QStringLiteral("CmdDir"), QString()));
    folders.receipts = folderOf(ini.readString(QStringLiteral("receipt"), QStringLiteral("RctDir"), QString()));
    folders.merchant = ini.readString(QStringLiteral("receipt"), QStringLiteral("RctMerFName"), QString());
    folders.customer = ini.readString(QStringLiteral("receipt"), QStringLiteral("RctCustFName"), QString());
    folders.report = ini.readString(QStringLiteral("receipt"), QStringLiteral("RctRepFName"), QString());

    QStringList script;
    QString received;
    for (int index = 2; index + 1 < arguments.size(); index += 2) {
        if (arguments.at(index) == QStringLiteral("--script")) {
            QFile file(arguments.at(index + 1));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fputs("PdqResponder: cannot read the script\n", stderr);
                return 2;
            }
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                if (!line.trimmed().isEmpty())
                    script << line.trimmed();
            }
        } else if (arguments.at(index) == QStringLiteral("--received")) {
            received = arguments.at(index + 1);
        }
    }
    std::fprintf(stdout, "PdqResponder: answering commands in %s\n", qPrintable(folders.commands));
    std::fflush(stdout);
    Responder(folders, script, received).run();
    return 0;
}
