#include "office/framework/officeapplication.h"
#include "office/launcher/backwing/formbo.h"
#include "platform/messages/messages.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Messages::setApplicationTitle(QStringLiteral("GLIMRA"));
    OfficeApplication office(Office::TDMDB::BriskoBackOffice);
    TFormBO form;
    if (OfficeProgramEnding())
        return 0;
    FitToScreen(form, ScreenRoom());
    form.show();
    return application.exec();
}
