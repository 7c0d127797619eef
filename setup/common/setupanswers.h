#pragma once

#include "setup/common/localsetup.h"
#include "setup/common/serversetup.h"

#include <QString>
#include <QStringList>

// The command line and the installer's answer files of the setup programs, both read from the
// program's folder.
class SetupAnswers
{
public:
    // The arguments after the program name. "-load" counts as the first argument only, "-silent"
    // as the second only; letter case and blanks around them do not matter.
    static bool isLoad(const QStringList &arguments);
    static bool isSilent(const QStringList &arguments);

    // possetup.ini: [database] dataretail, datatrain; [sql] file (each empty when missing). False
    // when there is no answer file; the request is then left as it was.
    static bool readLocal(const QString &programFolder, LocalSetupRequest &request);

    // serversetup.ini: [server] host, user, password; [sql] file. A missing host, user or password
    // keeps the request's value, a missing SQL file empties it. An answer file that holds the
    // password and that others than its owner may read is refused (refusal set, request left as
    // it was). False when there is no answer file or it was refused.
    static bool readServer(const QString &programFolder, ServerSetupRequest &request, QString &refusal);

    // Why a -load run without anybody at the screen ends without a setup: no answer file beside
    // the program, or possetup.ini without the live database folder.
    static QString missingFileText(const QString &programFolder, const QString &fileName);
    static QString noLiveFolderText(const QString &programFolder);

    static inline const QString localFileName = QStringLiteral("possetup.ini");
    static inline const QString serverFileName = QStringLiteral("serversetup.ini");
};
