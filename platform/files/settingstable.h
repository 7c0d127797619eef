#pragma once

#include "platform/files/inifile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <variant>

// One table of (section, key, member, default) per settings class drives its defaults, its
// reading and its writing, so that a key is spelled once:
//
//   static const SettingsTable<TBOSetupClass> table{
//       {"Database", "DBHost", &TBOSetupClass::DBHost, QStringLiteral("localhost")},
//       {"Local", "LOBranchID", &TBOSetupClass::LOBranchID, 0},
//       {"Database", "DBPassword", &TBOSetupClass::DBPassword, defaultPassword, SettingsTable<TBOSetupClass>::Secret}};
//
// Reading keeps a member's current value for a missing key (and for a number key that holds no
// integer); writing goes in the table's order. A secret entry is read, never written back and
// never described.
template <class Settings>
class SettingsTable
{
public:
    enum Visibility { Plain, Secret };

    struct Entry
    {
        Entry(const char *section, const char *key, int Settings::*member, int defaultValue, Visibility visibility = Plain)
            : section(QString::fromLatin1(section)), key(QString::fromLatin1(key)), member(member)
            , defaultValue(defaultValue), visibility(visibility)
        {
        }
        Entry(const char *section, const char *key, bool Settings::*member, bool defaultValue, Visibility visibility = Plain)
            : section(QString::fromLatin1(section)), key(QString::fromLatin1(key)), member(member)
            , defaultValue(defaultValue), visibility(visibility)
        {
        }
        Entry(const char *section, const char *key, QString Settings::*member, const QString &defaultValue,
              Visibility visibility = Plain)
            : section(QString::fromLatin1(section)), key(QString::fromLatin1(key)), member(member)
            , defaultValue(defaultValue), visibility(visibility)
        {
        }

        QString section;
        QString key;
        std::variant<int Settings::*, bool Settings::*, QString Settings::*> member;
        std::variant<int, bool, QString> defaultValue;
        Visibility visibility;
    };

    SettingsTable(std::initializer_list<Entry> entries) : m_entries(entries) {}

    const QList<Entry> &entries() const { return m_entries; }

    void setDefaults(Settings &settings) const
    {
        for (const Entry &entry : m_entries) {
            std::visit([&](auto member) { settings.*member = std::get<Member<decltype(member)>>(entry.defaultValue); },
                       entry.member);
        }
    }

    // From an IniFile, or from an IniSnapshot read once.
    template <class Reader>
    void read(Settings &settings, const Reader &ini) const
    {
        for (const Entry &entry : m_entries) {
            std::visit(
                [&](auto member) {
                    auto &value = settings.*member;
                    using Value = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, int>)
                        value = ini.readInteger(entry.section, entry.key, value);
                    else if constexpr (std::is_same_v<Value, bool>)
                        value = ini.readBool(entry.section, entry.key, value);
                    else
                        value = ini.readString(entry.section, entry.key, value);
                },
                entry.member);
        }
    }

    // Every entry but the secret ones; false at the first write that fails.
    bool write(const Settings &settings, IniFile &ini) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.visibility == Secret)
                continue;
            const bool written = std::visit(
                [&](auto member) {
                    const auto &value = settings.*member;
                    using Value = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, int>)
                        return ini.writeInteger(entry.section, entry.key, value);
                    else if constexpr (std::is_same_v<Value, bool>)
                        return ini.writeBool(entry.section, entry.key, value);
                    else
                        return ini.writeString(entry.section, entry.key, value);
                },
                entry.member);
            if (!written)
                return false;
        }
        return true;
    }

    // "KEY=value" of every entry but the secret ones, as the file would hold it (flags 1 or 0),
    // in the table's order: what a log line tells of the settings in use.
    QStringList describe(const Settings &settings) const
    {
        QStringList lines;
        for (const Entry &entry : m_entries) {
            if (entry.visibility == Secret)
                continue;
            std::visit(
                [&](auto member) {
                    const auto &value = settings.*member;
                    using Value = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, int>)
                        lines.append(entry.key + u'=' + QString::number(value));
                    else if constexpr (std::is_same_v<Value, bool>)
                        lines.append(entry.key + (value ? QStringLiteral("=1") : QStringLiteral("=0")));
                    else
                        lines.append(entry.key + u'=' + value);
                },
                entry.member);
        }
        return lines;
    }

private:
    template <class Pointer>
    struct MemberType;
    template <class Value>
    struct MemberType<Value Settings::*>
    {
        using type = Value;
    };
    template <class Pointer>
    using Member = typename MemberType<Pointer>::type;

    QList<Entry> m_entries;
};
