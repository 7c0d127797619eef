#include "distribution/harvester/tilllist.h"

#include "platform/files/codepage1252.h"
#include "platform/files/paths.h"

#include <QFile>
#include <QSaveFile>

const QString TillList::FileName = QStringLiteral("Tills.txt");
const QString TillList::ShareMountFolder = QStringLiteral("/mnt/tills");

namespace {
const QString SameName = QStringLiteral("Sorry, there is already a till with the same name.");
}

bool TillList::load(const QString &file, QString *error)
{
    QFile input(file);
    if (!input.exists()) {
        m_lines.clear();
        return true;
    }
    if (!input.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(file, input.errorString());
        return false;
    }
    QStringList lines = CodePage1252::decodeFile(input.readAll()).split(QLatin1Char('\n'));
    for (QString &text : lines) {
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
    }
    // The last line's CR LF leaves an empty piece after it.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines = lines;
    return true;
}

bool TillList::save(const QString &file, QString *error) const
{
    QSaveFile output(file);
    QByteArray bytes;
    for (const QString &text : m_lines)
        bytes += text.toUtf8() + "\r\n";
    if (output.open(QIODevice::WriteOnly) && output.write(bytes) == bytes.size() && output.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot save %1: %2").arg(file, output.errorString());
    return false;
}

QString TillList::tillName(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return m_lines.at(index).section(QLatin1Char('='), 0, 0);
}

QString TillList::tillShare(int index) const
{
    const QString name = tillName(index);
    if (name.isEmpty())
        return QString();
    const QString &first = m_lines.at(findTillByName(name));
    return first.mid(first.indexOf(QLatin1Char('=')) + 1);
}

int TillList::findTillByName(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        if (tillName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TillList::tillRoot(const QString &share)
{
    return Paths::fromSettings(share);
}

QString TillList::defaultShare(const QString &name)
{
    return Paths::join(ShareMountFolder, name, QStringLiteral("briskoPOS")) + QLatin1Char('/');
}

QString TillList::checkEntry(const QString &name, const QString &share)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a till name.");
    if (share.isEmpty())
        return QStringLiteral("Please enter the till share path.");
    return QString();
}

QString TillList::add(const QString &name, const QString &share)
{
    QString refusal = checkEntry(name, share);
    if (refusal.isEmpty() && findTillByName(name) >= 0)
        refusal = SameName;
    if (refusal.isEmpty())
        m_lines.append(line(name, share));
    return refusal;
}

QString TillList::edit(int selected, const QString &name, const QString &share)
{
    if (selected < 0 || selected >= count())
        return QStringLiteral("Please select a till from the list.");
    QString refusal = checkEntry(name, share);
    // The selected line counts too: a till's share changes by deleting and adding it again.
    if (refusal.isEmpty() && findTillByName(name) >= 0)
        refusal = SameName;
    if (refusal.isEmpty())
        m_lines[selected] = line(name, share);
    return refusal;
}

QString TillList::remove(int selected)
{
    if (selected < 0 || selected >= count())
        return QStringLiteral("Please select a Till!");
    m_lines.removeAt(selected);
    return QString();
}

QString TillList::clear()
{
    if (m_lines.isEmpty())
        return QStringLiteral("There are no Tills to clear!");
    m_lines.clear();
    return QString();
}
