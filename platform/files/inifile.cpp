#include "platform/files/inifile.h"

#include "platform/files/codepage1252.h"
#include "platform/files/regularfile.h"
#include "platform/files/replacingwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <limits>
#include <optional>

namespace {

// The file as a list of lines (without their line ends), with the lookups the INI rules need.
class IniLines
{
public:
    explicit IniLines(QStringList lines) : m_lines(std::move(lines)) {}

    QStringList &lines() { return m_lines; }
    const QStringList &lines() const { return m_lines; }

    static std::optional<QString> sectionOf(const QString &line)
    {
        const QString text = line.trimmed();
        if (!text.startsWith(u'['))
            return std::nullopt;
        const qsizetype close = text.indexOf(u']');
        return (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
    }

    // A key line is "key=value" inside a section; comment lines start with ";".
    static bool splitKeyLine(const QString &line, QString *key, QString *value)
    {
        const QString text = line.trimmed();
        if (text.startsWith(u';') || text.startsWith(u'['))
            return false;
        const qsizetype equals = text.indexOf(u'=');
        if (equals <= 0)
            return false;
        const QString name = text.left(equals).trimmed();
        if (name.isEmpty())
            return false;
        if (key)
            *key = name;
        if (value)
            *value = text.mid(equals + 1).trimmed();
        return true;
    }

    static bool sameName(const QString &a, const QString &b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Header line of the first section with this name, or -1.
    qsizetype findSection(const QString &section, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < m_lines.size(); ++i) {
            const auto name = sectionOf(m_lines.at(i));
            if (name && sameName(*name, section))
                return i;
        }
        return -1;
    }

    // One past the last line of the section whose header is at headerLine.
    qsizetype sectionEnd(qsizetype headerLine) const
    {
        for (qsizetype i = headerLine + 1; i < m_lines.size(); ++i) {
            if (sectionOf(m_lines.at(i)))
                return i;
        }
        return m_lines.size();
    }

    // Line of the first key with this name in the first section of that name, or -1.
    qsizetype findKey(const QString &section, const QString &key, QString *value = nullptr) const
    {
        const qsizetype header = findSection(section);
        if (header < 0)
            return -1;
        const qsizetype end = sectionEnd(header);
        QString name;
        for (qsizetype i = header + 1; i < end; ++i) {
            if (splitKeyLine(m_lines.at(i), &name, value) && sameName(name, key))
                return i;
        }
        return -1;
    }

private:
    QStringList m_lines;
};


// The file as the settings readers take it: a plain regular file of a bounded size (never a
// link, FIFO, device or folder, so a reader never blocks or runs out of memory), holding text.
struct IniRead
{
    bool missing = false;
    QString problem;  // why the file cannot be used; empty when it was read or is missing
    QStringList lines;
};

// Settings files are single-byte or UTF-8 text: neither holds a NUL byte or other control
// characters (but tab, line ends, form feed and the old end-of-file mark).
QString encodingProblem(const QByteArray &data)
{
    if (data.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || data.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return QStringLiteral("is not in a text encoding the system reads (UTF-32)");
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return QStringLiteral("is not in a text encoding the system reads (UTF-16)");
    // UTF-16 text without a byte-order mark: every other byte of its Latin letters is NUL.
    const QByteArray start = data.left(4096);
    if (!start.isEmpty() && start.count('\0') * 5 >= start.size() * 2)
        return QStringLiteral("is not in a text encoding the system reads (UTF-16)");
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != '\v' && byte != 0x1A)
            return QStringLiteral("holds binary data, not text");
    }
    return QString();
}

IniRead readFile(const QString &fileName)
{
    IniRead read;
    const RegularFile::Result file = RegularFile::read(fileName);
    switch (file.status) {
    case RegularFile::Status::Read:
        break;
    case RegularFile::Status::Missing:
        read.missing = true;
        return read;
    case RegularFile::Status::NotRegular:
        read.problem = QStringLiteral("is ") + file.why;
        return read;
    case RegularFile::Status::TooLarge:
        read.problem = QStringLiteral("is too large (") + file.why + u')';
        return read;
    case RegularFile::Status::Unreadable:
        read.problem = QStringLiteral("cannot be read (") + file.why + u')';
        return read;
    }
    read.problem = encodingProblem(file.data);
    if (!read.problem.isEmpty())
        return read;
    // Files written on the old platform are in its Windows code page.
    QStringList lines = CodePage1252::decodeFile(file.data).split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();  // the end of the last line, not an extra line
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    read.lines = lines;
    return read;
}

// The file's lines; an empty list for a missing file, nothing when it exists but cannot be used.
std::optional<QStringList> readLines(const QString &fileName)
{
    IniRead read = readFile(fileName);
    if (!read.problem.isEmpty())
        return std::nullopt;
    return read.lines;
}

IniLines readIni(const QString &fileName)
{
    return IniLines(readLines(fileName).value_or(QStringList()));
}

// A file in the old code page stays in it, so writing one key leaves the bytes of every other
// line as they were for the other programs that read the file.
bool isLegacyEncoded(const QString &fileName)
{
    const RegularFile::Result file = RegularFile::read(fileName);
    if (!file.ok())
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() is lazy: the text must be made for the decoder to see an error.
    const QString text = utf8.decode(file.data);
    return utf8.hasError();
}

bool saveLines(const QString &fileName, const QStringList &lines, IniFile::Encoding encoding)
{
    const bool legacy = encoding == IniFile::Encoding::CodePage1252 || isLegacyEncoded(fileName);
    QByteArray data;
    for (const QString &line : lines) {
        data += legacy ? CodePage1252::encode(line) : line.toUtf8();
        data += "\r\n";
    }
    // A new file renamed over the old one, so a crash or a full disk never leaves half a
    // settings file behind; it keeps the old file's rights (one made owner-only stays so).
    return ReplacingWriter().write(fileName, data, nullptr);
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Names that would read back as something else are refused rather than written.
bool isWritableSection(const QString &section)
{
    const QString name = section.trimmed();
    return !name.isEmpty() && !name.contains(u']') && !hasLineBreak(name);
}

bool isWritableKey(const QString &key)
{
    const QString name = key.trimmed();
    return !name.isEmpty() && !name.contains(u'=') && !name.startsWith(u'[')
        && !name.startsWith(u';') && !hasLineBreak(name);
}

std::optional<int> parseInteger(const QString &text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.startsWith(u'-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(u'$')) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - '0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - 'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

} // namespace

IniFile::IniFile(const QString &fileName, Encoding encoding) : m_fileName(fileName), m_encoding(encoding) {}

bool IniFile::exists() const
{
    return QFileInfo(m_fileName).isFile();
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    return IniSnapshot(m_fileName).readString(section, key, defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return IniSnapshot(m_fileName).readInteger(section, key, defaultValue);
}

IniSnapshot::IniSnapshot(const QString &fileName)
{
    IniRead read = readFile(fileName);
    m_missing = read.missing;
    m_problem = read.problem;
    m_lines = read.lines;
}

bool IniSnapshot::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniSnapshot::valueExists(const QString &section, const QString &key) const
{
    return IniLines(m_lines).findKey(section, key) >= 0;
}

QString IniSnapshot::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString value;
    if (IniLines(m_lines).findKey(section, key, &value) < 0)
        return defaultValue;
    return value;
}

int IniSnapshot::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString value;
    if (IniLines(m_lines).findKey(section, key, &value) < 0)
        return defaultValue;
    return parseInteger(value).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    return readIni(m_fileName).findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return readIni(m_fileName).findKey(section, key) >= 0;
}

QStringList IniFile::readSection(const QString &section) const
{
    const IniLines ini = readIni(m_fileName);
    QStringList keys;
    const qsizetype header = ini.findSection(section);
    if (header < 0)
        return keys;
    const qsizetype end = ini.sectionEnd(header);
    QString key;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (IniLines::splitKeyLine(ini.lines().at(i), &key, nullptr)
            && !keys.contains(key, Qt::CaseInsensitive))
            keys.append(key);
    }
    return keys;
}

QStringList IniFile::readSections() const
{
    const IniLines ini = readIni(m_fileName);
    QStringList sections;
    for (const QString &line : ini.lines()) {
        const auto name = IniLines::sectionOf(line);
        if (name && !sections.contains(*name, Qt::CaseInsensitive))
            sections.append(*name);
    }
    return sections;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (!isWritableSection(section) || !isWritableKey(key) || hasLineBreak(value))
        return false;
    const auto lines = readLines(m_fileName);
    if (!lines)
        return false;  // unreadable: rewriting it would lose its other settings
    IniLines ini(*lines);
    const QString keyName = key.trimmed();
    const QString newValue = value.trimmed();

    const qsizetype keyLine = ini.findKey(section, keyName);
    if (keyLine >= 0) {
        QString existingName;
        IniLines::splitKeyLine(ini.lines().at(keyLine), &existingName, nullptr);
        ini.lines()[keyLine] = existingName + u'=' + newValue;
    } else {
        const qsizetype header = ini.findSection(section);
        if (header < 0) {
            if (!ini.lines().isEmpty() && !ini.lines().last().trimmed().isEmpty())
                ini.lines().append(QString());
            ini.lines().append(u'[' + section.trimmed() + u']');
            ini.lines().append(keyName + u'=' + newValue);
        } else {
            // After the section's last key, so blank lines and comments that lead into the
            // next section stay where they are.
            qsizetype insertAt = header + 1;
            const qsizetype end = ini.sectionEnd(header);
            for (qsizetype i = header + 1; i < end; ++i) {
                if (IniLines::splitKeyLine(ini.lines().at(i), nullptr, nullptr))
                    insertAt = i + 1;
            }
            ini.lines().insert(insertAt, keyName + u'=' + newValue);
        }
    }
    if (ini.lines() == *lines && exists())
        return true;
    return saveLines(m_fileName, ini.lines(), m_encoding);
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    const auto lines = readLines(m_fileName);
    if (!lines)
        return false;
    IniLines ini(*lines);
    // Every copy of the key goes, so that a later duplicate cannot come back as its value.
    for (qsizetype header = ini.findSection(section); header >= 0;
         header = ini.findSection(section, header + 1)) {
        QString name;
        for (qsizetype i = ini.sectionEnd(header) - 1; i > header; --i) {
            if (IniLines::splitKeyLine(ini.lines().at(i), &name, nullptr)
                && IniLines::sameName(name, key.trimmed()))
                ini.lines().removeAt(i);
        }
    }
    if (ini.lines() == *lines)
        return true;
    return saveLines(m_fileName, ini.lines(), m_encoding);
}

bool IniFile::eraseSection(const QString &section)
{
    const auto lines = readLines(m_fileName);
    if (!lines)
        return false;
    IniLines ini(*lines);
    for (qsizetype header = ini.findSection(section); header >= 0;
         header = ini.findSection(section, header)) {
        const qsizetype end = ini.sectionEnd(header);
        ini.lines().remove(header, end - header);
    }
    if (ini.lines() == *lines)
        return true;
    return saveLines(m_fileName, ini.lines(), m_encoding);
}
