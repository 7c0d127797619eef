#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

// Every test executable runs inside a QApplication on the offscreen platform, so widgets,
// timers and event loops behave as in the programs without needing a display.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PROGRAMDATA")) {
        // Tests never write into the user's real data folder.
        qputenv("PROGRAMDATA", QDir::temp().filePath("brisko-test-programdata").toLocal8Bit());
    }
    QDir().mkpath(qEnvironmentVariable("PROGRAMDATA"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
