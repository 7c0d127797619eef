#include "till/foundation/peripherals/phcustdisplay.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "till/foundation/peripherals/devicetext.h"
#include "till/foundation/peripherals/phwinterface.h"

#include <QCoreApplication>

namespace {

const QString iniName = QStringLiteral("custdisplay.ini");

QString filled(const QString &lineTemplate, const QString &value)
{
    if (lineTemplate.isEmpty() || value.isEmpty())
        return QString();
    return TPHCustDisplay::FillTemplate(lineTemplate, value);
}

} // namespace

QString TPHCustDisplay::FillTemplate(const QString &lineTemplate, const QString &value)
{
    QString result;
    bool valuePlaced = false;
    for (qsizetype index = 0; index < lineTemplate.size(); ++index) {
        const QChar character = lineTemplate.at(index);
        const QChar next = index + 1 < lineTemplate.size() ? lineTemplate.at(index + 1) : QChar();
        if (character == u'%' && next == u'%') {
            result += u'%';
            ++index;
        } else if (character == u'%' && next == u's' && !valuePlaced) {
            result += value;
            valuePlaced = true;
            ++index;
        } else {
            result += character;
        }
    }
    return result;
}

void TPHCustDisplay::Init()
{
    if (m_interface)
        m_interface->InitDisplay();
}

void TPHCustDisplay::LoadMessage(const QString &key)
{
    const QString folder = m_iniFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_iniFolder;
    const QString path = Paths::findCaseInsensitive(folder, iniName);
    if (path.isEmpty()) {
        m_line0.clear();
        m_line1.clear();
        return;
    }
    const IniFile file(path);
    const QString section = key.toLower();
    m_line0 = file.readString(section, QStringLiteral("Line0"), QString()).left(columns);
    m_line1 = file.readString(section, QStringLiteral("Line1"), QString()).left(columns);
}

void TPHCustDisplay::ShowMessage(const QString &key)
{
    if (!m_interface)
        return;
    LoadMessage(key);
    show(m_line0, m_line1);
}

void TPHCustDisplay::ShowMessageValues(const QString &key)
{
    if (!m_interface)
        return;
    LoadMessage(key);
    show(filled(m_line0, m_value1), filled(m_line1, m_value2));
}

void TPHCustDisplay::ShowIdleText()
{
    if (!m_interface)
        return;
    show(QStringLiteral("       Vextor"), QStringLiteral("  Quorlan Ltd"));
}

void TPHCustDisplay::show(const QString &line1, const QString &line2)
{
    m_interface->ShowDisplayLines(DeviceText(line1, columns), DeviceText(line2, columns));
}
