#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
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

// Every test executable runs inside a QApplication on the offscreen platform, so widgets,
// timers and event loops behave as in the programs without needing a display.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PROGRAMDATA")) {
        // Tests never write into the user's real data folder.
        qputenv("PROGRAMDATA", QDir::temp().filePath("brisko-test-programdata").toLocal8Bit());
    }
    giveTheCaseItsOwnFolder(argc, argv);
    QDir().mkpath(qEnvironmentVariable("PROGRAMDATA"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
