#include "platform/serial/pseudoterminal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    int device = -1;
    int port = -1;
    char name[256] = {};
    if (::openpty(&device, &port, name, nullptr, nullptr) != 0)
        return;
    termios mode{};
    ::tcgetattr(device, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(device, TCSANOW, &mode);
    ::fcntl(device, F_SETFL, ::fcntl(device, F_GETFL) | O_NONBLOCK);
    m_device = device;
    m_port = port;
    m_path = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_device >= 0)
        ::close(m_device);
    if (m_port >= 0)
        ::close(m_port);
}

QByteArray PseudoTerminal::readAvailable()
{
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_device, buffer, sizeof buffer);
        if (count > 0) {
            result.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break;
    }
    return result;
}

QByteArray PseudoTerminal::readExactly(int count, int guardMs)
{
    QByteArray result = readAvailable();
    while (result.size() < count) {
        pollfd entry{m_device, POLLIN, 0};
        if (::poll(&entry, 1, guardMs) <= 0)
            break;
        result += readAvailable();
    }
    return result;
}

QByteArray PseudoTerminal::readUntilQuiet(int quietMs)
{
    QByteArray result = readAvailable();
    for (;;) {
        pollfd entry{m_device, POLLIN, 0};
        if (::poll(&entry, 1, quietMs) <= 0)
            break;
        const QByteArray more = readAvailable();
        if (more.isEmpty())
            break;
        result += more;
    }
    return result;
}

bool PseudoTerminal::send(const QByteArray &bytes)
{
    qint64 sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::write(m_device, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += count;
    }
    return true;
}
