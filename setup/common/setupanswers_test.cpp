#include "setup/common/setupanswers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ArgumentCase
{
    QStringList arguments;
    bool load;
    bool silent;
};

TEST(SetupAnswers, LoadCountsFirstAndSilentSecondInAnyCase)
{
    const ArgumentCase cases[] = {
        {{}, false, false},
        {{"-load"}, true, false},
        {{" -LOAD "}, true, false},
        {{"-Load", "-Silent"}, true, true},
        {{"-load", " -silent "}, true, true},
        {{"-silent"}, false, false},
        {{"-silent", "-load"}, false, false},
        {{"load"}, false, false},
        {{"-loading"}, false, false},
        {{"x", "-silent"}, false, true},
    };
    for (const ArgumentCase &entry : cases) {
        EXPECT_EQ(SetupAnswers::isLoad(entry.arguments), entry.load) << entry.arguments.join(' ').toStdString();
        EXPECT_EQ(SetupAnswers::isSilent(entry.arguments), entry.silent) << entry.arguments.join(' ').toStdString();
    }
}

void writeFile(const QString &fileName, const QByteArray &text, QFileDevice::Permissions permissions)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST(SetupAnswers, ReadsPossetupIni)
{
    QTemporaryDir folder;
    LocalSetupRequest request;
    request.temporaryFolder = "/tmp/dbsetup/";
    EXPECT_FALSE(SetupAnswers::readLocal(folder.path(), request));

    writeFile(folder.filePath("possetup.ini"),
              "[Database]\r\nDataRetail=C:\\Brisko\\DATARETAIL\r\ndatatrain = /srv/train \r\n[sql]\r\nfile=/opt/schema.sql\r\n",
              ownerOnly | QFileDevice::ReadOther);
    ASSERT_TRUE(SetupAnswers::readLocal(folder.path(), request));
    EXPECT_EQ(request.liveFolder, "C:\\Brisko\\DATARETAIL");
    EXPECT_EQ(request.trainingFolder, "/srv/train");
    EXPECT_EQ(request.sqlFile, "/opt/schema.sql");
    EXPECT_EQ(request.temporaryFolder, "/tmp/dbsetup/") << "not in the answer file";
}

TEST(SetupAnswers, ReadsServersetupIniWithDefaultsForWhatItLacks)
{
    QTemporaryDir folder;
    ServerSetupRequest request;
    QString refusal;
    EXPECT_FALSE(SetupAnswers::readServer(folder.path(), request, refusal));

    writeFile(folder.filePath("serversetup.ini"), "[server]\r\nhost=db.shop:5433\r\n[sql]\r\n",
              ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(SetupAnswers::readServer(folder.path(), request, refusal)) << "no password: anyone may read it";
    EXPECT_EQ(request.server, "db.shop:5433");
    EXPECT_EQ(request.user, "postgres");
    EXPECT_EQ(request.password, "ZKOrvel");
    EXPECT_EQ(request.sqlFile, "");
    EXPECT_TRUE(refusal.isEmpty());
}

TEST(SetupAnswers, APasswordIsTakenOnlyFromAFileOnlyItsOwnerCanRead)
{
    const QFileDevice::Permissions cases[] = {ownerOnly | QFileDevice::ReadGroup, ownerOnly | QFileDevice::ReadOther};
    QTemporaryDir folder;
    for (const QFileDevice::Permissions permissions : cases) {
        writeFile(folder.filePath("serversetup.ini"),
                  "[server]\r\nhost=db\r\nuser=admin\r\npassword=S3cret!\r\n[sql]\r\nfile=/opt/schema.sql\r\n",
                  permissions);
        ServerSetupRequest request;
        QString refusal;
        EXPECT_FALSE(SetupAnswers::readServer(folder.path(), request, refusal));
        EXPECT_TRUE(refusal.contains("other users may read it")) << refusal.toStdString();
        EXPECT_FALSE(refusal.contains("S3cret!"));
        EXPECT_EQ(request.server, "127.0.0.1") << "nothing taken from a refused file";
        EXPECT_EQ(request.password, "ZKOrvel");
    }

    writeFile(folder.filePath("serversetup.ini"),
              "[server]\r\nhost=db\r\nuser=admin\r\npassword=S3cret!\r\n[sql]\r\nfile=/opt/schema.sql\r\n", ownerOnly);
    ServerSetupRequest request;
    QString refusal;
    ASSERT_TRUE(SetupAnswers::readServer(folder.path(), request, refusal));
    EXPECT_EQ(request.server, "db");
    EXPECT_EQ(request.user, "admin");
    EXPECT_EQ(request.password, "S3cret!");
    EXPECT_EQ(request.sqlFile, "/opt/schema.sql");
}

} // namespace
