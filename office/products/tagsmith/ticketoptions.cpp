#include "office/products/tagsmith/ticketoptions.h"

#include "office/products/tagsmith/fieldvalues.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"

namespace {

const QString Fields = QStringLiteral("Fields");
const QString Print = QStringLiteral("Print");
const QString Index = QStringLiteral("Index");
const QString Settings = QStringLiteral("Settings");

QString fieldKey(int field)
{
    return QStringLiteral("Field%1").arg(field + 1);
}

} // namespace

int listIndex(int value, int count)
{
    return value >= 0 && value < count ? value : -1;
}

QString TicketOptions::fileName(const QString &dataFolder)
{
    return Paths::join(dataFolder, QStringLiteral("ticketoptions.ini"));
}

void TicketOptions::load(const QString &file)
{
    const IniFile ini(file);
    for (int field = 0; field < FieldCount; ++field)
        fields[field] = listIndex(ini.readInteger(Fields, fieldKey(field), fields[field]), FieldKindCount);
    printType = listIndex(ini.readInteger(Print, QStringLiteral("Type"), printType), 2);
    output = listIndex(ini.readInteger(Print, QStringLiteral("Output"), output), 1);
    comPortIndex = ini.readInteger(Index, QStringLiteral("ComPortIndex"), 0);
    barcodeLabelIndex = ini.readInteger(Index, QStringLiteral("BarcodeLabelIndex"), 0);
    standardLabelIndex = ini.readInteger(Index, QStringLiteral("StandardLabelIndex"), 0);
    customLabelIndex = ini.readInteger(Index, QStringLiteral("CustomLabelIndex"), 0);
    showPrice = ini.readInteger(Settings, QStringLiteral("ShowPrice"), 1) != 0;
    costWord = ini.readString(Settings, QStringLiteral("CostWord"), QString());
    currencySymbol = ini.readString(Settings, QStringLiteral("CurrencySymbol"), QString());
}

bool TicketOptions::save(const QString &file) const
{
    IniFile ini(file);
    bool written = true;
    for (int field = 0; field < FieldCount && written; ++field)
        written = ini.writeInteger(Fields, fieldKey(field), fields[field]);
    written = written && ini.writeInteger(Print, QStringLiteral("Type"), printType);
    written = written && ini.writeInteger(Print, QStringLiteral("Output"), output);
    written = written && ini.writeInteger(Index, QStringLiteral("ComPortIndex"), comPortIndex);
    written = written && ini.writeInteger(Index, QStringLiteral("BarcodeLabelIndex"), barcodeLabelIndex);
    written = written && ini.writeInteger(Index, QStringLiteral("StandardLabelIndex"), standardLabelIndex);
    written = written && ini.writeInteger(Index, QStringLiteral("CustomLabelIndex"), customLabelIndex);
    written = written && ini.writeInteger(Settings, QStringLiteral("ShowPrice"), showPrice ? 1 : 0);
    written = written && ini.writeString(Settings, QStringLiteral("CostWord"), costWord);
    written = written && ini.writeString(Settings, QStringLiteral("CurrencySymbol"), currencySymbol);
    return written;
}
