#include "office/framework/mainformsteps.h"

#include "office/framework/dmdb.h"
#include "platform/files/paths.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace {

QString logoFile()
{
    return DMDB->Settings->GetImagesPath() + QStringLiteral("Logo.jpg");
}

} // namespace

void StartUpAndLoadLogo(QLabel *imageLogo)
{
    DMDB->StartUp();
    DMDB->LoadPicture(imageLogo, logoFile());
}

void LoadCompanyLogo(QLabel *imageLogo)
{
    const QString path = Paths::resolveCaseInsensitive(logoFile());
    if (DMDB->Settings->LOUseImages && QFileInfo(path).isFile()) {
        QPixmap logo;
        if (logo.load(path)) {
            imageLogo->setPixmap(logo);
            imageLogo->setVisible(true);
            return;
        }
        DMDB->LogException(QStringLiteral("Cannot load the picture \"%1\".").arg(path));
    }
    imageLogo->setVisible(false);
}

bool ConnectAndCheckUser()
{
    return DMDB->ConnectRemoteDB() && DMDB->CheckUser(DMDB->DBQueryRemote1, true);
}
