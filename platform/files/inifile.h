#pragma once

#include <QString>
#include <QStringList>

// An INI settings file with the old platform's semantics, which the system's settings files
// rely on:
// - section and key names are matched case-insensitively;
// - values are read raw: backslashes, commas and quotes stay as they are in the file; only
//   the blanks around the value are trimmed;
// - readInteger keeps the default when the value is missing or is not an integer (decimal with
//   an optional sign, or hexadecimal written "0x1F" or "$1F", within the range of int);
//   readBool is true for any integer other than 0 and keeps the default for a non-number;
// - writing one key rewrites only that line (or adds it), keeping every other line, comment
//   and the order of the file; lines are written with CR LF ends. A missing key is added after
//   the last key of its section, a missing section at the end of the file.
// Lines starting with ";" are comments. When a section or key appears twice, the first one
// counts (deleteKey and eraseSection remove every copy). Files are UTF-8, read with or without
// a byte-order mark and with CR LF or LF ends; a file that is not valid UTF-8 is in the old
// Windows code page 1252, read and written back in it. A file made for an outside reader of
// that age (Encoding::CodePage1252) is always written in the code page.
// Writes go through a temporary file that replaces the old one, so a crash never leaves half a
// file. A write is refused (false, file unchanged) when the value holds a line break, the key
// is empty, holds "=" or starts with "[" or ";", or the section is empty or holds "]": such
// text would read back as something else.
// Every call reads the file from disk, so two programs that share a file see each other's writes.
// A settings file is read only as a plain regular file of a bounded size (RegularFile): a link,
// FIFO, device or folder in its place, a file too large, or one holding binary data or UTF-16
// reads as empty (every key its default) and is never written over; IniSnapshot tells why.
// (QSettings is not used: it escapes values, splits on commas and is case-sensitive on Linux.)
class IniFile
{
public:
    enum class Encoding {
        AsTheFileIs,   // UTF-8, unless the file is already in the code page
        CodePage1252   // always the old single-byte code page
    };

    explicit IniFile(const QString &fileName, Encoding encoding = Encoding::AsTheFileIs);

    const QString &fileName() const { return m_fileName; }
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSection(const QString &section) const;        // key names, in file order
    QStringList readSections() const;                             // section names, in file order

    // Writes return false when the file cannot be written; the file is then unchanged.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);  // "1" or "0"
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

private:
    QString m_fileName;
    Encoding m_encoding;
};

// An INI file read once, by IniFile's reading rules, for a reader of many keys at one moment
// (a label layout, read key by key for every print; a program's settings at start-up): one
// open instead of one a key. Later writes to the file are not seen; a missing file or one that
// cannot be used reads as empty.
class IniSnapshot
{
public:
    explicit IniSnapshot(const QString &fileName);

    bool missing() const { return m_missing; }
    // Why a file that is there cannot be used as settings, to follow its name: "is a FIFO, not
    // a file", "is too large (...)", "cannot be read (...)", "holds binary data, not text".
    // Empty when it was read or is missing.
    const QString &problem() const { return m_problem; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    bool valueExists(const QString &section, const QString &key) const;

private:
    bool m_missing = false;
    QString m_problem;
    QStringList m_lines;
};
