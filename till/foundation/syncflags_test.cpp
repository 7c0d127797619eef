#include "till/foundation/syncflags.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing>");
}

TEST(SyncFlags, IdleFlagHoldsSyncokAndGoesAway)
{
    QTemporaryDir folder;
    SyncFlags flags(folder.path());
    EXPECT_EQ(flags.idleFile(), folder.path() + "/receipt.txt");

    EXPECT_TRUE(flags.SetIdle(false));  // nothing to delete is no error
    ASSERT_TRUE(flags.SetIdle(true));
    ASSERT_TRUE(flags.SetIdle(true));
    EXPECT_EQ(contents(flags.idleFile()), "syncok\r\n");
    ASSERT_TRUE(flags.SetIdle(false));
    EXPECT_FALSE(QFile::exists(flags.idleFile()));
}

TEST(SyncFlags, ExitFlagIsAnEmptyFile)
{
    QTemporaryDir folder;
    SyncFlags flags(folder.path());
    ASSERT_TRUE(flags.WriteExitFlag());
    EXPECT_EQ(flags.exitFile(), folder.path() + "/xExitTradepump.txt");
    EXPECT_EQ(contents(flags.exitFile()), "");
}

TEST(SyncFlags, AnUnwritableFolderIsReported)
{
    SyncFlags flags("/nonexistent-folder/for/flags");
    QString error;
    EXPECT_FALSE(flags.SetIdle(true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(flags.WriteExitFlag());
}

} // namespace
