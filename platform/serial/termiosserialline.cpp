#include "platform/serial/termiosserialline.h"

#include "platform/serial/serialportname.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct SpeedEntry
{
    int baudRate;
    speed_t speed;
};

constexpr SpeedEntry speeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}};

int pollFor(int fd, short events, int milliseconds)
{
    pollfd entry{fd, events, 0};
    int result;
    do {
        result = ::poll(&entry, 1, milliseconds);
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

TermiosSerialLine::~TermiosSerialLine()
{
    close();
}

unsigned TermiosSerialLine::speedFor(int baudRate)
{
    for (const SpeedEntry &entry : speeds) {
        if (entry.baudRate == baudRate)
            return entry.speed;
    }
    return 0;
}

int TermiosSerialLine::baudRateFor(unsigned speed)
{
    for (const SpeedEntry &entry : speeds) {
        if (entry.speed == speed)
            return entry.baudRate;
    }
    return 0;
}

bool TermiosSerialLine::open(const QString &portName)
{
    close();
    const QString device = SerialPortName::deviceFor(portName);
    if (device.isEmpty())
        return false;

    // Non-blocking so that opening never hangs on a missing carrier; reads and writes wait
    // through poll() instead.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    // Only a terminal device is a serial port: a settings value naming an ordinary file must
    // not have printer bytes written into that file.
    termios mode{};
    if (!::isatty(fd) || ::tcgetattr(fd, &mode) != 0) {
        ::close(fd);
        return false;
    }

    // One user at a time, as the till's ports were never shared: the lock keeps out other
    // processes (and a second open in this one), the exclusive mode keeps out plain opens.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);

    ::cfmakeraw(&mode);
    mode.c_cflag |= CLOCAL | CREAD;
    mode.c_cflag &= ~CRTSCTS;
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &mode) != 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void TermiosSerialLine::close()
{
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

bool TermiosSerialLine::setReadTimeout(int milliseconds)
{
    if (m_fd < 0)
        return false;
    m_readTimeout = milliseconds < 0 ? 0 : milliseconds;
    return true;
}

std::optional<SerialLineSettings> TermiosSerialLine::settings()
{
    termios mode{};
    if (m_fd < 0 || ::tcgetattr(m_fd, &mode) != 0)
        return std::nullopt;
    return readMode(mode);
}

SerialLineSettings TermiosSerialLine::readMode(const termios &mode)
{
    SerialLineSettings result;
    result.baudRate = baudRateFor(::cfgetospeed(&mode));
    switch (mode.c_cflag & CSIZE) {
    case CS5: result.dataBits = 5; break;
    case CS6: result.dataBits = 6; break;
    case CS7: result.dataBits = 7; break;
    default: result.dataBits = 8; break;
    }
    if (!(mode.c_cflag & PARENB))
        result.parity = SerialParity::None;
    else if (mode.c_cflag & CMSPAR)
        result.parity = (mode.c_cflag & PARODD) ? SerialParity::Mark : SerialParity::Space;
    else
        result.parity = (mode.c_cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
    result.stopBits = (mode.c_cflag & CSTOPB) ? SerialStopBits::Two : SerialStopBits::One;
    return result;
}

bool TermiosSerialLine::writeMode(const SerialLineSettings &settings, termios &mode)
{
    const speed_t speed = speedFor(settings.baudRate);
    if (speed == 0 || ::cfsetspeed(&mode, speed) != 0)
        return false;

    mode.c_cflag &= ~CSIZE;
    switch (settings.dataBits) {
    case 5: mode.c_cflag |= CS5; break;
    case 6: mode.c_cflag |= CS6; break;
    case 7: mode.c_cflag |= CS7; break;
    case 8: mode.c_cflag |= CS8; break;
    default: return false;
    }

    mode.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (settings.parity) {
    case SerialParity::None: break;
    case SerialParity::Odd: mode.c_cflag |= PARENB | PARODD; break;
    case SerialParity::Even: mode.c_cflag |= PARENB; break;
    case SerialParity::Mark: mode.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SerialParity::Space: mode.c_cflag |= PARENB | CMSPAR; break;
    }

    // termios has no one-and-a-half stop bits; the longer setting keeps the receiver in step.
    if (settings.stopBits == SerialStopBits::One)
        mode.c_cflag &= ~CSTOPB;
    else
        mode.c_cflag |= CSTOPB;

    // Output is never held back by the device: no CTS/RTS or XON/XOFF flow control.
    mode.c_cflag |= CLOCAL | CREAD;
    mode.c_cflag &= ~CRTSCTS;
    mode.c_iflag &= ~(IXON | IXOFF | IXANY);
    return true;
}

bool TermiosSerialLine::applySettings(const SerialLineSettings &settings)
{
    termios mode{};
    if (m_fd < 0 || ::tcgetattr(m_fd, &mode) != 0)
        return false;
    if (!writeMode(settings, mode) || ::tcsetattr(m_fd, TCSANOW, &mode) != 0)
        return false;

    // DTR and RTS tell the device that the till is there. Devices without modem lines
    // (pseudo-terminals, some adapters) refuse this, which is no failure of the settings.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(m_fd, TIOCMBIS, &lines);
    return true;
}

bool TermiosSerialLine::discardInput()
{
    return m_fd >= 0 && ::tcflush(m_fd, TCIFLUSH) == 0;
}

bool TermiosSerialLine::discardOutput()
{
    return m_fd >= 0 && ::tcflush(m_fd, TCOFLUSH) == 0;
}

qint64 TermiosSerialLine::read(char *data, qint64 maxSize)
{
    if (m_fd < 0)
        return -1;
    if (maxSize <= 0)
        return 0;
    const int ready = pollFor(m_fd, POLLIN, m_readTimeout);
    if (ready < 0)
        return -1;
    if (ready == 0)
        return 0;
    ssize_t count;
    do {
        count = ::read(m_fd, data, static_cast<size_t>(maxSize));
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    return count;
}

qint64 TermiosSerialLine::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    qint64 written = 0;
    while (written < size) {
        const ssize_t count = ::write(m_fd, data + written, static_cast<size_t>(size - written));
        if (count > 0) {
            written += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return written > 0 ? written : -1;
        // The driver's buffer is full: wait for room, but not for ever.
        if (pollFor(m_fd, POLLOUT, m_writeStallLimit) <= 0)
            break;
    }
    return written;
}

std::optional<SerialModemLines> TermiosSerialLine::modemLines()
{
    int bits = 0;
    if (m_fd < 0 || ::ioctl(m_fd, TIOCMGET, &bits) != 0)
        return std::nullopt;
    SerialModemLines lines;
    lines.clearToSend = bits & TIOCM_CTS;
    lines.dataSetReady = bits & TIOCM_DSR;
    lines.ring = bits & TIOCM_RNG;
    lines.carrierDetect = bits & TIOCM_CAR;
    return lines;
}
