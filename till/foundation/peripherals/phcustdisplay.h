#pragma once

#include <QString>

class TPHWInterface;

// The two-line, 20-character customer pole display. The till names a message ("scan item",
// "tenders", ...) and the display takes the two lines of that message from custdisplay.ini
// (section = the message name in lower case, keys Line0 and Line1), so a shop words its
// display without touching the program. A line may be a template: its "%s" is replaced by the
// value given for that line, and "%%" stands for one "%". The values are never read as a
// format, and any other "%" in a template is shown as it stands.
class TPHCustDisplay
{
public:
    static constexpr int columns = 20;

    // None switches the display off: every operation then does nothing.
    void SetInterface(TPHWInterface *hwInterface) { m_interface = hwInterface; }
    // The folder of custdisplay.ini (the till's work folder).
    void SetIniFolder(const QString &folder) { m_iniFolder = folder; }
    void SetValue1(const QString &value) { m_value1 = value; }
    void SetValue2(const QString &value) { m_value2 = value; }

    void Init();
    // Reads the two lines of the message; a missing file, section or key gives an empty line.
    void LoadMessage(const QString &key);
    // Shows the lines as they are written.
    void ShowMessage(const QString &key);
    // Shows the lines with the values put in; a line whose template or value is empty stays
    // empty.
    void ShowMessageValues(const QString &key);
    void ShowIdleText();

    const QString &Line0() const { return m_line0; }
    const QString &Line1() const { return m_line1; }

    // The template with its first "%s" replaced by value and "%%" turned into "%".
    static QString FillTemplate(const QString &lineTemplate, const QString &value);

private:
    void show(const QString &line1, const QString &line2);

    TPHWInterface *m_interface = nullptr;
    QString m_iniFolder;
    QString m_line0;
    QString m_line1;
    QString m_value1;
    QString m_value2;
};
