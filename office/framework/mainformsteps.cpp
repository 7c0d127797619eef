#include "office/framework/mainformsteps.h"

#include "office/framework/dmdb.h"
#include "office/framework/programrights.h"
#include "platform/files/paths.h"
#include "platform/files/picturefile.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace {

QString logoFile()
{
    return Office::DMDB->Settings->GetImagesPath() + QStringLiteral("Logo.jpg");
}

} // namespace

void StartUpAndLoadLogo(QLabel *imageLogo)
{
    Office::DMDB->StartUp();
    Office::DMDB->LoadPicture(imageLogo, logoFile());
}

void LoadCompanyLogo(QLabel *imageLogo)
{
    const QString path = Paths::resolveCaseInsensitive(logoFile());
    if (Office::DMDB->Settings->LOUseImages && QFileInfo::exists(path)) {
        QString error;
        const QImage logo = PictureFile::read(path, &error);
        if (!logo.isNull()) {
            imageLogo->setPixmap(QPixmap::fromImage(logo));
            imageLogo->setVisible(true);
            return;
        }
        Office::DMDB->LogException(QStringLiteral("Cannot load the picture %1").arg(error));
    }
    imageLogo->setVisible(false);
}

bool ConnectAndCheckUser()
{
    return Office::DMDB->ConnectRemoteDB() && Office::DMDB->CheckUser(Office::DMDB->DBQueryRemote1, true);
}

bool ConnectAndCheckProgramRight(const QString &program)
{
    if (!ConnectAndCheckUser())
        return false;
    const QString right = ProgramRights::of(program);
    return right.isEmpty() || Office::DMDB->CheckSecurity(right, true);
}
