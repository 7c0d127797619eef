#include "office/framework/officeapplication.h"

#include <QMetaObject>

namespace {

bool ending = false;

} // namespace

OfficeApplication::OfficeApplication(const QString &messageBoxCaption)
    : m_dataModule(messageBoxCaption)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(OFFICE_VERSION));
}

void EndOfficeProgram()
{
    ending = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

bool OfficeProgramEnding()
{
    return ending;
}
