#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO put where a program expects a file, for tests that it is never opened for reading: a
// reader that blocks on it would hang the test, so after the time allowed the trap opens the
// FIFO's other end, which lets such a reader go on, and says it had to (sprung()). A test then
// fails instead of blocking.
class FifoTrap
{
public:
    explicit FifoTrap(const QString &path, std::chrono::milliseconds allowed = std::chrono::seconds(10))
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_watch = std::thread([this, allowed] {
            const auto deadline = std::chrono::steady_clock::now() + allowed;
            while (!m_done && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Keep letting readers through until the test ends.
            while (!m_done) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_sprung = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoTrap()
    {
        m_done = true;
        m_watch.join();
    }
    FifoTrap(const FifoTrap &) = delete;
    FifoTrap &operator=(const FifoTrap &) = delete;

    bool made() const { return m_made; }
    // Whether something had opened the FIFO for reading and waited.
    bool sprung() const { return m_sprung; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_sprung{false};
    std::thread m_watch;
};
