#pragma once

#include <QByteArray>
#include <QString>

// A text as the receipt printer, the pole display and the receipt files take it: its first
// `columns` characters in the till's code page, without control characters. A stored name
// that holds one (pasted into an older back office) must never reach a device, where ESC,
// GS or DLE would change the print mode, cut the paper or reset the printer.
QByteArray DeviceText(const QString &text, int columns);
