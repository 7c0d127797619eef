/*
 * Keeps a list of tills as "name=share" text lines, loads and saves it, and finds tills by name
 * without regard to case. Lookups go through an index from folded name to line number, which is
 * built on the first search and rebuilt only when found empty, so it must be emptied whenever the
 * lines change; each change to them is followed by changed(). The editing methods return a message
 * for the user, or an empty string on success, and alter only the list in memory: save has to be
 * called to write it out.
 */
#include "distribution/harvester/tilllist.h"

#include "platform/files/codepage1252.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"

#include <QSaveFile>

const QString TillList::FileName = QStringLiteral("Tills.txt");
const QString TillList::ShareMountFolder = QStringLiteral("/mnt/tills");

namespace {
const QString SameName = QStringLiteral("Sorry, there is already a till with the same name.");
}

// A missing file counts as an empty list and succeeds. Any other read failure returns false and
// leaves the lines already held as they were.
bool TillList::load(const QString &file, QString *error)
{
    const RegularFile::Result read = RegularFile::read(file, MaxFileSize);
    if (read.status == RegularFile::Status::Missing) {
        m_lines.clear();
        m_skipped.clear();
        changed();
        return true;
    }
    if (!read.ok()) {
        if (error)
            *error = QStringLiteral("Cannot read ") + read.reason;
        return false;
    }
    QStringList lines = CodePage1252::decodeFile(read.data).split(QLatin1Char('\n'));
    // The last line's CR LF leaves an empty piece after it.
    while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == QLatin1String("\r")))
        lines.removeLast();
    // Every refused line is counted but only the first 20 are told one by one: with 25 refused, 20
    // messages are followed by one for the other 5.
    constexpr int ToldLines = 20;
    int left = 0;
    m_lines.clear();
    m_skipped.clear();
    for (int i = 0; i < lines.size(); ++i) {
        QString &text = lines[i];
        // The CR has to go before the check, since lineRefusal would refuse it as a control
        // character.
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const QString refusal = lineRefusal(text);
        if (refusal.isEmpty())
            m_lines.append(text);
        else if (++left <= ToldLines)
            m_skipped.append(QStringLiteral("%1 line %2: %3").arg(FileName).arg(i + 1).arg(refusal));
    }
    if (left > ToldLines)
        m_skipped.append(QStringLiteral("%1: %2 more lines left out").arg(FileName).arg(left - ToldLines));
    changed();
    return true;
}

QString TillList::lineRefusal(const QString &line)
{
    for (const QChar c : line) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("control characters, no till");
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Without an equals sign the whole line is the name, and the share length below comes to -1,
    // which passes. For "T1=/mnt/x" it is 9 - 2 - 1 = 6.
    const qsizetype nameLength = equals < 0 ? line.size() : equals;
    if (nameLength > MaxNameLength)
        return QStringLiteral("a till name longer than %1 characters").arg(MaxNameLength);
    if (line.size() - nameLength - 1 > MaxShareLength)
        return QStringLiteral("a share path longer than %1 characters").arg(MaxShareLength);
    return QString();
}

bool TillList::save(const QString &file, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves the old list in place.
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

// Goes from the index to the name and back to the first line with that name. With "A=/x/" and
// "a=/y/", both indexes give "/x/".
QString TillList::tillShare(int index) const
{
    const QString name = tillName(index);
    if (name.isEmpty())
        return QString();
    const QString &first = m_lines.at(findTillByName(name));
    // When there is no equals sign, indexOf gives -1 and the whole line is returned as the share.
    return first.mid(first.indexOf(QLatin1Char('=')) + 1);
}

int TillList::findTillByName(const QString &name) const
{
    if (m_firstByName.isEmpty() && !m_lines.isEmpty()) {
        // Runs backwards because insert replaces an earlier value, so the lowest line number wins
        // among equal names.
        for (int i = count() - 1; i >= 0; --i)
            m_firstByName.insert(tillName(i).toCaseFolded(), i);
    }
    return m_firstByName.value(name.toCaseFolded(), -1);
}

QString TillList::tillRoot(const QString &share)
{
    return Paths::fromSettings(share);
}

QString TillList::defaultShare(const QString &name)
{
    return Paths::join(ShareMountFolder, name, QStringLiteral("briskoPOS")) + QLatin1Char('/');
}

// Tests run in order and the first failure is the one reported. The length limits are those
// lineRefusal applies on loading.
QString TillList::checkEntry(const QString &name, const QString &share)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a till name.");
    if (share.isEmpty())
        return QStringLiteral("Please enter the till share path.");
    if (name.size() > MaxNameLength)
        return QStringLiteral("Please enter a till name of at most %1 characters.").arg(MaxNameLength);
    if (share.size() > MaxShareLength)
        return QStringLiteral("Please enter a till share path of at most %1 characters.").arg(MaxShareLength);
    return QString();
}

QString TillList::add(const QString &name, const QString &share)
{
    QString refusal = checkEntry(name, share);
    if (refusal.isEmpty() && findTillByName(name) >= 0)
        refusal = SameName;
    if (refusal.isEmpty()) {
        m_lines.append(line(name, share));
        changed();
    }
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
    if (refusal.isEmpty()) {
        // The line is replaced where it stands, so the other tills keep their indexes.
        m_lines[selected] = line(name, share);
        changed();
    }
    return refusal;
}

QString TillList::remove(int selected)
{
    if (selected < 0 || selected >= count())
        return QStringLiteral("Please select a Till!");
    // Tills after the removed one move up by one, so an index held by the caller may now mean
    // another till.
    m_lines.removeAt(selected);
    changed();
    return QString();
}

QString TillList::clear()
{
    // Clearing an empty list is answered with a message, not treated as success.
    if (m_lines.isEmpty())
        return QStringLiteral("There are no Tills to clear!");
    m_lines.clear();
    changed();
    return QString();
}
