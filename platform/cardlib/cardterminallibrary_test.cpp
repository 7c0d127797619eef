#include "platform/cardlib/cardterminallibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(CardTerminalLibrary, ProjectLibraryLoadsFromTheProgramsFolderWithAllFourEntryPoints)
{
    CardTerminalLibrary library;
    ASSERT_TRUE(library.load(QStringLiteral("pdq_eftpos_oneway"), QStringLiteral(CARDLIB_PROGRAMS)))
        << library.errorString().toStdString();
    EXPECT_TRUE(library.fileName().startsWith(QStringLiteral(CARDLIB_PROGRAMS)));
    ASSERT_TRUE(library.setup && library.log && library.purchase && library.refund);

    QTemporaryDir work;
    const QByteArray log = work.filePath(QStringLiteral("pqdlog.txt")).toUtf8();
    library.log(log.constData(), 1);
    library.setup("COM1:", 9600, 42);
    EXPECT_EQ(library.purchase(12.34f), 1);
    EXPECT_EQ(library.refund(7.5f), 1);

    QFile control(work.filePath(QStringLiteral("pdq_eftpos_oneway.ctl")));
    ASSERT_TRUE(control.open(QIODevice::WriteOnly));
    control.write("decline\n");
    control.close();
    EXPECT_EQ(library.purchase(1.0f), 0);

    EXPECT_EQ(readAll(QString::fromUtf8(log)),
              QStringLiteral("Log on\r\n"
                             "Setup port=COM1: baud=9600 merchant=42\r\n"
                             "Purchase pence=1234 bits=414570a4 answer=1\r\n"
                             "Refund pence=750 bits=40f00000 answer=1\r\n"
                             "Purchase pence=100 bits=3f800000 answer=0\r\n"));
}

TEST(CardTerminalLibrary, VariantsDeclineWith256OrLackTheirPurchase)
{
    CardTerminalLibrary declining;
    ASSERT_TRUE(declining.load(QStringLiteral("pdq_eftpos_oneway"), QStringLiteral(CARDLIB_DECLINING)));
    EXPECT_EQ(declining.purchase(10.0f), 256);
    EXPECT_EQ(declining.refund(10.0f), 256);

    CardTerminalLibrary partial;
    ASSERT_TRUE(partial.load(QStringLiteral("pdq_eftpos_oneway"), QStringLiteral(CARDLIB_NOPURCHASE)));
    EXPECT_EQ(partial.purchase, nullptr);
    EXPECT_NE(partial.refund, nullptr);
    EXPECT_NE(partial.setup, nullptr);
}

TEST(CardTerminalLibrary, MissingLibraryBindsNothing)
{
    QTemporaryDir empty;
    CardTerminalLibrary library;
    EXPECT_FALSE(library.load(QStringLiteral("pdq_eftpos_oneway"), empty.path()));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_FALSE(library.errorString().isEmpty());
    EXPECT_FALSE(library.setup || library.log || library.purchase || library.refund);
}

TEST(CardTerminalLibrary, TheCurrentFolderIsNeverSearched)
{
    QTemporaryDir current;
    QTemporaryDir programs;
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARDLIB_PROGRAMS "/libpdq_eftpos_oneway.so"),
                            current.filePath(QStringLiteral("libpdq_eftpos_oneway.so"))));
    const QString before = QDir::currentPath();
    QDir::setCurrent(current.path());
    CardTerminalLibrary library;
    const bool loaded = library.load(QStringLiteral("pdq_eftpos_oneway"), programs.path());
    QDir::setCurrent(before);
    EXPECT_FALSE(loaded);
}

TEST(CardTerminalLibrary, OnlyABareNameIsLoaded)
{
    CardTerminalLibrary library;
    for (const char *name : {"../bin/pdq_eftpos_oneway", "/tmp/pdq_eftpos_oneway", "", ".hidden"})
        EXPECT_FALSE(library.load(QString::fromUtf8(name), QStringLiteral(CARDLIB_PROGRAMS))) << name;
}
