#include "office/framework/mainformsteps.h"

#include "office/framework/dmdb.h"
#include "office/framework/testing/privateappdata.h"
#include "platform/messages/messages.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A back office whose share folder holds Images/Logo.jpg (or a file of that name that is no
// picture).
class CompanyLogo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        share = appData.dataFolder() + QStringLiteral("share/");
        QDir().mkpath(share + QStringLiteral("Images"));
        appData.writeSettings(QStringLiteral("[Database]\r\nDBSharePath=%1\r\n[Local]\r\nLOUseImages=1\r\n").arg(share).toUtf8());
        dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Sendback"));
    }

    void writeLogo(bool readable)
    {
        const QString file = share + QStringLiteral("Images/Logo.jpg");
        if (readable)
            ASSERT_TRUE(QImage(40, 20, QImage::Format_RGB32).save(file, "JPG"));
        else
            appData.writeFile(QStringLiteral("share/Images/Logo.jpg"), "no picture");
    }

    PrivateAppData appData;
    ScriptedMessages messages;
    QString share;
    Office::TDMDB dm;
    QLabel imageLogo;
};

} // namespace

TEST_F(CompanyLogo, StartUpAndLoadLogoShowsTheLogo)
{
    writeLogo(true);
    StartUpAndLoadLogo(&imageLogo);
    EXPECT_TRUE(dm.LogEnabled());
    EXPECT_FALSE(imageLogo.isHidden());
    EXPECT_FALSE(imageLogo.pixmap().isNull());
}

TEST_F(CompanyLogo, LoadCompanyLogoHidesTheLogoWithPicturesOff)
{
    writeLogo(true);
    ASSERT_TRUE(dm.StartUp());
    dm.Settings->LOUseImages = false;
    imageLogo.show();
    LoadCompanyLogo(&imageLogo);
    EXPECT_TRUE(imageLogo.isHidden());

    dm.Settings->LOUseImages = true;
    LoadCompanyLogo(&imageLogo);
    EXPECT_FALSE(imageLogo.isHidden());
}

TEST_F(CompanyLogo, LoadCompanyLogoHidesALogoThatCannotBeReadAndLogsIt)
{
    writeLogo(false);
    ASSERT_TRUE(dm.StartUp());
    LoadCompanyLogo(&imageLogo);
    EXPECT_TRUE(imageLogo.isHidden());
    EXPECT_TRUE(dm.LastError().contains(QStringLiteral("Logo.jpg")));

    QFile::remove(share + QStringLiteral("Images/Logo.jpg"));
    imageLogo.show();
    LoadCompanyLogo(&imageLogo);
    EXPECT_TRUE(imageLogo.isHidden());
    EXPECT_TRUE(messages.requests().isEmpty());
}
