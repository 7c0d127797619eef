#pragma once

#include <QString>

// Turns a port name from a settings file into the device to open:
//   "COM1:", "COM1", "com1", "\\.\COM1"  ->  /dev/ttyS0   (COMn is /dev/ttyS(n-1))
//   "/dev/ttyUSB0" (any absolute path)     ->  used as it stands
// Anything else (empty, "COM0", "LPT1:", a relative path) names no device: an empty result.
class SerialPortName
{
public:
    static QString deviceFor(const QString &portName);
};
