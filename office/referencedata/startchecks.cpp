#include "office/referencedata/startchecks.h"

#include "office/framework/dmdb.h"
#include "office/framework/mainformsteps.h"

bool ReferenceStartChecks(const QString &right)
{
    return ConnectAndCheckUser() && (right.isEmpty() || Office::DMDB->CheckSecurity(right, false));
}
