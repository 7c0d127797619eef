#include "platform/log/logwriter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTime>

#include <functional>

namespace {

const QString StampPattern = QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");

class LogWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        fileName = folder.filePath(QStringLiteral("2024-03-01 Itembook.log"));
        log.setLogFileName(fileName);
        log.setLogEnabled(true);
    }

    QByteArray contents() const
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // The file's lines without their CR LF ends; the file must end with CR LF.
    QStringList lines() const
    {
        const QByteArray bytes = contents();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList result = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        result.removeLast();
        return result;
    }

    static bool isStamp(const QString &line) { return QRegularExpression(StampPattern).match(line).hasMatch(); }

    QTemporaryDir folder;
    QString fileName;
    LogWriter log;
};

struct SilentCase
{
    const char *name;
    std::function<void(LogWriter &)> write;
};

TEST(LogWriterSilent, NothingIsWrittenBeforeTheLogIsEnabled)
{
    const QList<SilentCase> cases = {
        {"writeLog stamped", [](LogWriter &l) { l.writeLog(QStringLiteral("abc"), true); }},
        {"writeLog plain", [](LogWriter &l) { l.writeLog(QStringLiteral("abc"), false); }},
        {"appendLogLine", [](LogWriter &l) { l.appendLogLine(QStringLiteral("abc")); }},
        {"gathered", [](LogWriter &l) {
             LogWriter::OneAppend together(l);
             l.appendLogLine(QStringLiteral("abc"));
         }},
        {"logException", [](LogWriter &l) { l.logException(QStringLiteral("boom")); }},
        {"logAfterPost", [](LogWriter &l) { l.logAfterPost(QStringLiteral("PARAMETERS"), QList<LogField>{{"ID", "1"}}); }},
        {"logAfterPost record", [](LogWriter &l) {
             QSqlRecord record;
             record.append(QSqlField(QStringLiteral("ID"), QMetaType(QMetaType::Int)));
             l.logAfterPost(QStringLiteral("PARAMETERS"), record, true);
         }},
    };
    for (const SilentCase &c : cases) {
        QTemporaryDir folder;
        LogWriter log;
        log.setLogFileName(folder.filePath(QStringLiteral("x.log")));
        c.write(log);
        EXPECT_FALSE(QFile::exists(log.logFileName())) << c.name;
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << c.name;
    }
}

TEST_F(LogWriterTest, StampedEntryWritesTimeStampThenText)
{
    log.writeLog(QStringLiteral("abc"), true);
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(isStamp(written[0])) << written[0].toStdString();
    EXPECT_EQ(written[1], QStringLiteral("abc"));
}

TEST_F(LogWriterTest, UnstampedEntryWritesOnlyText)
{
    log.writeLog(QStringLiteral("[=]program started[=]"), false);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("[=]program started[=]")});
}

TEST_F(LogWriterTest, EveryLineEndsWithCrLf)
{
    log.writeLog(QStringLiteral("one"), true);
    log.appendLogLine(QStringLiteral("two\nthree"));
    log.appendLogLine(QString());
    const QByteArray bytes = contents();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_EQ(bytes[i - 1], '\r') << "bare LF at byte " << i;
        }
        if (bytes[i] == '\r') {
            EXPECT_EQ(bytes[i + 1], '\n') << "bare CR at byte " << i;
        }
    }
}

TEST_F(LogWriterTest, TextWithLineBreaksIsWrittenAsItsLines)
{
    log.appendLogLine(QStringLiteral("first\nsecond\r\nthird\rfourth"));
    EXPECT_EQ(lines(), (QStringList{"first", "second", "third", "fourth"}));

    const struct
    {
        const char *text;
        QByteArray written;
    } cases[] = {
        {"", "\r\n"},
        {"a\n", "a\r\n\r\n"},
        {"a\r\r\nb", "a\r\n\r\nb\r\n"},
        {"\n\r", "\r\n\r\n\r\n"},
        {"a\r\n\nb", "a\r\n\r\nb\r\n"},
    };
    for (const auto &c : cases) {
        QTemporaryDir other;
        LogWriter one;
        one.setLogFileName(other.filePath(QStringLiteral("x.log")));
        one.setLogEnabled(true);
        one.appendLogLine(QString::fromLatin1(c.text));
        QFile file(one.logFileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.written) << QByteArray(c.text).toHex().constData();
    }
}

// The records of one transaction are written together when the last OneAppend ends, byte for
// byte as they would have been one by one; none reaches the file before.
TEST_F(LogWriterTest, RecordsGatheredByOneAppendAreWrittenTogetherAtItsEnd)
{
    const auto writeRecords = [](LogWriter &to) {
        to.appendLogLine(QStringLiteral("sale 1"));
        to.logAfterPost(QStringLiteral("TENDERS"), QList<LogField>{{"TYPE", "CASH"}, {"PASSWORD", "x"}}, true);
        to.logException(QStringLiteral("boom"));
    };
    {
        LogWriter::OneAppend sale(log);
        writeRecords(log);
        {
            LogWriter::OneAppend inner(log);
            log.appendLogLine(QStringLiteral("inner"));
        }
        EXPECT_FALSE(QFile::exists(fileName)) << "written before the outer end";
    }
    QTemporaryDir otherFolder;
    LogWriter oneByOne;
    oneByOne.setLogFileName(otherFolder.filePath(QStringLiteral("x.log")));
    oneByOne.setLogEnabled(true);
    writeRecords(oneByOne);
    oneByOne.appendLogLine(QStringLiteral("inner"));
    QFile expected(oneByOne.logFileName());
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(contents(), expected.readAll());

    { LogWriter::OneAppend nothing(log); }  // nothing gathered: the file is left as it was
    log.appendLogLine(QStringLiteral("after"));
    EXPECT_EQ(lines().last(), QStringLiteral("after"));
}

TEST_F(LogWriterTest, TextIsWrittenInTheOldSingleByteCodePage)
{
    log.appendLogLine(QStringLiteral("Refund £5 €2"));
    EXPECT_EQ(contents(), QByteArray("Refund \xA3" "5 \x80" "2\r\n"));
}

TEST_F(LogWriterTest, LinesAreAppendedToAnExistingFile)
{
    LogWriter other;  // a second instance of the program, same day, same file
    other.setLogFileName(fileName);
    other.setLogEnabled(true);
    log.appendLogLine(QStringLiteral("a"));
    other.appendLogLine(QStringLiteral("b"));
    log.appendLogLine(QStringLiteral("c"));
    EXPECT_EQ(lines(), (QStringList{"a", "b", "c"}));
}

TEST_F(LogWriterTest, ExceptionRecordWithEmptyContext)
{
    log.logException(QStringLiteral("Table is locked"));
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[0], QString());
    EXPECT_TRUE(isStamp(written[1]));
    EXPECT_EQ(written[2], QStringLiteral("Table is locked"));
    EXPECT_EQ(written[3], QString());
    EXPECT_EQ(log.lastError(), QStringLiteral("Table is locked"));
}

TEST_F(LogWriterTest, ExceptionRecordWithContext)
{
    log.logException(QStringLiteral("Key violation"), QStringLiteral("SaveSale"));
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[0], QStringLiteral("SaveSale"));
    EXPECT_TRUE(isStamp(written[1]));
    EXPECT_EQ(written[2], QStringLiteral("Key violation"));
    EXPECT_EQ(written[3], QString());
}

TEST(LogWriterLastError, ExceptionIsRememberedEvenWhileTheLogIsOff)
{
    LogWriter log;
    log.logException(QStringLiteral("Connection refused"));
    EXPECT_EQ(log.lastError(), QStringLiteral("Connection refused"));
}

QSqlRecord parametersRecord()
{
    QSqlRecord record;
    QSqlField id(QStringLiteral("ID"), QMetaType(QMetaType::Int));
    id.setValue(7);
    QSqlField name(QStringLiteral("NAME"), QMetaType(QMetaType::QString));
    name.setValue(QStringLiteral("Standard"));
    QSqlField rate(QStringLiteral("RATE"), QMetaType(QMetaType::Double));
    rate.setValue(17.5);
    record.append(id);
    record.append(name);
    record.append(rate);
    return record;
}

TEST_F(LogWriterTest, AfterPostRecordOfParameters)
{
    for (bool tillStyle : {false, true}) {
        QFile::remove(fileName);
        log.logAfterPost(QStringLiteral("PARAMETERS"), parametersRecord(), tillStyle);
        const QStringList written = lines();
        ASSERT_EQ(written.size(), tillStyle ? 8 : 7);
        EXPECT_EQ(written[0], QString());
        EXPECT_EQ(written[1], QStringLiteral("[x]after post: PARAMETERS[=]"));
        EXPECT_EQ(written[2], QStringLiteral("ID=7"));
        EXPECT_EQ(written[3], QStringLiteral("NAME=Standard"));
        EXPECT_EQ(written[4], QStringLiteral("RATE=17.5"));
        EXPECT_TRUE(isStamp(written[5]));
        EXPECT_EQ(written[6], QStringLiteral("[=]------end------[=]"));
        if (tillStyle) {
            EXPECT_EQ(written[7], QString());
        }
    }
}

TEST_F(LogWriterTest, AfterPostRecordFromFieldList)
{
    log.logAfterPost(QStringLiteral("TENDERS"), {{"TENDER_TYPE", "CASH"}, {"AMOUNT", "12.50"}});
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 6);
    EXPECT_EQ(written.mid(1, 3), (QStringList{"[x]after post: TENDERS[=]", "TENDER_TYPE=CASH", "AMOUNT=12.50"}));
}

TEST_F(LogWriterTest, PasswordFieldsAreMasked)
{
    const QString secret = QStringLiteral("s3cr3t-Value");
    QSqlRecord record;
    for (const QString &name : {QStringLiteral("USER_NAME"), QStringLiteral("PASSWORD"),
                                QStringLiteral("password"), QStringLiteral("DBPassword")}) {
        QSqlField field(name, QMetaType(QMetaType::QString));
        field.setValue(name == QStringLiteral("USER_NAME") ? QStringLiteral("anna") : secret);
        record.append(field);
    }
    log.logAfterPost(QStringLiteral("STAFF"), record);
    log.logAfterPost(QStringLiteral("STAFF"), {{"Password", secret}});

    EXPECT_FALSE(contents().contains(secret.toUtf8()));
    const QStringList written = lines();
    EXPECT_TRUE(written.contains(QStringLiteral("USER_NAME=anna")));
    EXPECT_TRUE(written.contains(QStringLiteral("PASSWORD=") + LogWriter::maskedValue()));
    EXPECT_TRUE(written.contains(QStringLiteral("password=") + LogWriter::maskedValue()));
    EXPECT_TRUE(written.contains(QStringLiteral("DBPassword=") + LogWriter::maskedValue()));
    EXPECT_TRUE(written.contains(QStringLiteral("Password=") + LogWriter::maskedValue()));
}

TEST(LogWriterFieldText, ValuesAreWrittenInTheirPlainTextForm)
{
    struct Case
    {
        QVariant value;
        QString text;
    };
    const QList<Case> cases = {
        {QVariant(), ""},
        {QVariant(QMetaType(QMetaType::QString)), ""},
        {QVariant(QMetaType(QMetaType::Int)), ""},
        {QStringLiteral("Blue"), "Blue"},
        {QDate(2024, 3, 1), "2024-03-01"},
        {QTime(9, 5, 7), "09:05:07"},
        {QTime(17, 45, 0), "17:45:00"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)), "2024-12-31 23:59:58"},
        {42, "42"},
        {-3, "-3"},
        {qlonglong(12345678901), "12345678901"},
        {17.5, "17.5"},
        {-0.25, "-0.25"},
        {100.0, "100"},
        {0.1 + 0.2, "0.3"},
        {true, "True"},
        {false, "False"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogWriter::fieldText(c.value), c.text) << c.value.typeName() << " " << c.text.toStdString();
}

TEST(LogWriterFailure, UnwritableFileIsIgnored)
{
    QTemporaryDir folder;
    LogWriter log;
    log.setLogFileName(folder.filePath(QStringLiteral("missing/folder/x.log")));
    log.setLogEnabled(true);
    log.writeLog(QStringLiteral("lost"), true);
    log.logException(QStringLiteral("also lost"));
    EXPECT_FALSE(QFile::exists(log.logFileName()));
    EXPECT_EQ(log.lastError(), QStringLiteral("also lost"));
}

// A link planted as the day's log (or as its folder) on a till's share is never written
// through: what it points to stays as it was, and the refused writes are counted.
TEST(LogWriterFailure, ALinkAsTheLogOrItsFolderIsNeverWrittenThrough)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("precious.txt");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("poslogs")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("elsewhere")));
    ASSERT_TRUE(QFile::link(target, folder.filePath("poslogs/pos2026-12-18.log")));
    ASSERT_TRUE(QFile::link(folder.filePath("elsewhere"), folder.filePath("linkedlogs")));
    for (const char *name : {"poslogs/pos2026-12-18.log", "linkedlogs/pos2026-12-18.log"}) {
        SCOPED_TRACE(name);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        LogWriter log;
        log.setLogFileName(folder.filePath(name));
        log.setLogEnabled(true);
        log.writeLog(QStringLiteral("a sale"), true);
        log.logException(QStringLiteral("an error"));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "keep me");
        EXPECT_TRUE(QDir(folder.filePath("elsewhere")).isEmpty());
        EXPECT_EQ(log.failedWrites(), 2);
        EXPECT_TRUE(log.lastWriteError().contains("a link")) << log.lastWriteError().toStdString();
    }
}

TEST(LogWriterStamp, TimeStampHasTheLogForm)
{
    EXPECT_TRUE(QRegularExpression(StampPattern).match(LogWriter::timeStamp()).hasMatch());
}

} // namespace
