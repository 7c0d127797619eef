#include "platform/files/setaside.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each file set aside keeps a name of its own: a second one never replaces the first, and a
// FIFO or a link is moved itself, never opened or followed.
TEST(SetAside, MovesTheEntryItselfUnderANameNoEntryHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("harvester.zip");
    const auto name = [&](int attempt) { return SetAside::taggedName(path, "damaged", "20261218-101500-000", attempt); };
    for (const QByteArray content : {"first", "second"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EXPECT_FALSE(SetAside::rename(path, name).isEmpty());
    }
    EXPECT_EQ(contentOf(path + ".damaged-20261218-101500-000"), "first");
    EXPECT_EQ(contentOf(path + ".damaged-20261218-101500-000-2"), "second");

    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(SetAside::rename(path, name), path + ".damaged-20261218-101500-000-3");
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), path));
    EXPECT_EQ(SetAside::rename(path, name), path + ".damaged-20261218-101500-000-4");
    EXPECT_TRUE(QFileInfo(path + ".damaged-20261218-101500-000-4").isSymLink());
    EXPECT_TRUE(SetAside::rename(path, name).isEmpty());  // nothing there any more
}

} // namespace
