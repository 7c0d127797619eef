#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstring>

// CTest runs each test case on its own (--gtest_filter=Suite.Test/SQLite), many at once: each
// case gets a folder of its own below PROGRAMDATA, so cases of one executable never share a
// settings file or a log.
static void giveTheCaseItsOwnFolder(int argc, char **argv)
{
    const char *option = "--gtest_filter=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) != 0)
            continue;
        QString test = QString::fromLocal8Bit(argv[i] + std::strlen(option));
        if (test.isEmpty() || test.contains(QRegularExpression(QStringLiteral("[*?:-]"))))
            return;
        test.replace(u'/', u'_');
        qputenv("PROGRAMDATA", QDir(qEnvironmentVariable("PROGRAMDATA")).filePath(test).toLocal8Bit());
    }
}

// The build folder of a test executable (build/tests/<executable>): its test data stay in the
// build they belong to, apart from another checkout's run of the same cases.
static QString buildFolder(const char *executable)
{
    return QFileInfo(QString::fromLocal8Bit(executable)).absoluteDir().filePath(QStringLiteral(".."));
}

// Qt looks for a private runtime folder (owner only) at the start and warns at every start of
// every test, CTest's listing of the cases included, where the environment names none.
static void giveTheRunARuntimeFolder(const QString &build)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = QDir(build).filePath(QStringLiteral("testruntime"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QDir::cleanPath(folder).toLocal8Bit());
}

// Every test executable runs inside a QApplication on the offscreen platform, so widgets,
// timers and event loops behave as in the programs without needing a display.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString build = buildFolder(argv[0]);
    giveTheRunARuntimeFolder(build);
    if (qEnvironmentVariableIsEmpty("PROGRAMDATA")) {
        // Tests never write into the user's real data folder: build/testdata/<executable>/.
        const QString executable = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
        qputenv("PROGRAMDATA", QDir::cleanPath(QDir(build).filePath(QStringLiteral("testdata/") + executable)).toLocal8Bit());
    }
    giveTheCaseItsOwnFolder(argc, argv);
    QDir().mkpath(qEnvironmentVariable("PROGRAMDATA"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
