#include "distribution/tradepump/tradepumplog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(TradepumpLog, OneFilePerStartDateUnderLogsTradepump)
{
    EXPECT_EQ(TradepumpLog::fileNameFor(QStringLiteral("/till/"), QDate(2026, 3, 4)),
              QStringLiteral("/till/logs/tradepump/2026-03-04.log"));
    EXPECT_EQ(TradepumpLog::fileNameFor(QStringLiteral("/till"), QDate(2026, 12, 31)),
              QStringLiteral("/till/logs/tradepump/2026-12-31.log"));
}

TEST(TradepumpLog, EachEntryIsOneStampedLineAppended)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("2026-03-04.log"));
    {
        QFile earlier(fileName);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier run\r\n");
    }
    TradepumpLog log;
    log.open(fileName);
    log.write(QStringLiteral("[=]Start Tradepump[=]"));
    log.error(QStringLiteral("Cannot copy data to server database.  Till is being used."));
    log.write(QStringLiteral("first line\nsecond line"));

    const QList<QByteArray> lines = contents(fileName).split('\n');
    ASSERT_EQ(lines.size(), 5);  // four lines, each ending CR LF
    EXPECT_EQ(lines.at(0), "an earlier run\r");
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} - "));
    EXPECT_TRUE(stamp.match(QString::fromUtf8(lines.at(1))).hasMatch());
    EXPECT_TRUE(lines.at(1).endsWith(" - [=]Start Tradepump[=]\r"));
    EXPECT_TRUE(lines.at(2).endsWith(" - ERROR: Cannot copy data to server database.  Till is being used.\r"));
    EXPECT_TRUE(lines.at(3).endsWith(" - first line second line\r"));
    EXPECT_TRUE(lines.at(4).isEmpty());
}

TEST(TradepumpLog, NothingIsWrittenBeforeOpenAndAFailedWriteIsDropped)
{
    QTemporaryDir dir;
    TradepumpLog log;
    int pumped = 0;
    log.setPump([&pumped] { ++pumped; });
    log.write(QStringLiteral("too early"));
    log.open(dir.filePath(QStringLiteral("missing folder/2026-03-04.log")));
    log.write(QStringLiteral("nowhere to go"));

    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(pumped, 2);  // the program goes on as if the line had been written
}
