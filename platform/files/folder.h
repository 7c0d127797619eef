#pragma once

#include <QDateTime>
#include <QString>

// A folder opened once, never through a link in its place, so that what is then written in it
// lands in that folder even when a link is planted on its path afterwards: files are created,
// renamed and removed relative to the open folder (ReplacingWriter, LogWriter). open() takes the
// folders above the last one as the machine's own (a mount point may be a link); sub() opens a
// folder directly inside, refusing a link, so a path built from open() and sub() crosses no
// link that somebody with rights to a shared folder could have put there.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    // The folder at path; its last component must be a folder itself, not a link. A closed
    // Folder and the reason ("<path>: a link, not a folder") when it cannot be opened.
    static Folder open(const QString &path, QString *error);
    // Like open(), but the last component may be a link too: for a folder the caller chose
    // (a settings folder named by the machine's own configuration).
    static Folder openFollowing(const QString &path, QString *error);
    // The folder of that name directly inside this one, never through a link.
    Folder sub(const QString &name, QString *error) const;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Whether name is a plain regular file directly in the folder (not a link to one, a FIFO or
    // a device), and its modification time.
    bool holdsRegularFile(const QString &name, QDateTime *modified = nullptr) const;
    // Removes the entry of that name (a link itself, never what it points to); true when none
    // is left, with error set otherwise.
    bool remove(const QString &name, QString *error) const;
    // Appends bytes in one write to the plain file of that name, made when missing; a link, a
    // FIFO or anything but a plain file in its place is refused (false, error set).
    bool append(const QString &name, const QByteArray &bytes, QString *error) const;

private:
    static Folder openAt(int parent, const QString &name, const QString &path, bool followLink, QString *error);

    int m_fd = -1;
    QString m_path;
};
