/*
 * Collects the server and login for a database server setup, hands them to ServerSetup and turns
 * the outcome into messages and an exit code. FormShow decides from the arguments whether to read
 * the answer file through LoadSetupIni, press the buttons itself and close, or leave the window to
 * a person. Both routes end in ButtonSetupClick, which reads the fields and SQLFileName again, so
 * these are the state that loading and setup share.
 */
#include "setup/hostforge/mainform.h"

#include "platform/db/schemaloader.h"
#include "platform/messages/messages.h"
#include "platform/messages/unattendedmessages.h"
#include "setup/common/dmdb.h"
#include "setup/common/serversetup.h"
#include "setup/common/setupanswers.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TMainForm::TMainForm(const QStringList &arguments, Setup::TDMDB &dm, QWidget *parent)
    : SetupForm(QStringLiteral("Database Server Setup"), 385, 201, parent), m_arguments(arguments), m_dm(dm)
{
    QGroupBox *server = addGroup(QStringLiteral("Database Server"), 8, 3);
    EditServer = addRow(server, 0, QStringLiteral("Server:"), "EditServer");
    EditUser = addRow(server, 1, QStringLiteral("User:"), "EditUser");
    EditPassword = addRow(server, 2, QStringLiteral("Password:"), "EditPassword");
    EditPassword->setEchoMode(QLineEdit::Password);
    // The names come from a default request. ButtonSetupClick leaves them untouched in its own, so
    // the label names the databases the setup is asked for.
    auto *what = new QLabel(QStringLiteral("Makes %1 and %2 on this server.")
                                .arg(ServerSetupRequest().liveDatabase, ServerSetupRequest().trainingDatabase),
                            this);
    what->setWordWrap(true);
    what->setGeometry(12, server->geometry().bottom() + 6, width() - 24, 32);

    const ServerSetupRequest defaults;
    EditServer->setText(defaults.server);
    EditUser->setText(defaults.user);
    EditPassword->setText(defaults.password);
    // Run by hand, the schema file beside the programs.
    SQLFileName = SchemaLoader::findSchemaFile();
}

void TMainForm::FormShow()
{
    const bool load = SetupAnswers::isLoad(m_arguments);
    const bool answered = load && LoadSetupIni();
    // Set before ButtonSetupClick, which reads it. It does not depend on -load: the arguments
    // "setup -silent" turn the completion message off too.
    if (SetupAnswers::isSilent(m_arguments))
        ShowCompletion = false;
    if (answered) {
        ButtonSetupClick();
        ButtonCloseClick();
    } else if (load && QFile::exists(m_dm.ProgramFolder() + SetupAnswers::serverFileName)) {
        // A refused answer file: an installer waits for this program, so it ends here.
        ButtonCloseClick();
    } else if (load && !UnattendedRun::hasScreen()) {
        // No answer file and nobody to use the window: the installer learns why it ends.
        Messages::show(SetupAnswers::missingFileText(m_dm.ProgramFolder(), SetupAnswers::serverFileName), windowTitle(),
                       MessageKind::Error);
        ButtonCloseClick();
    }
}

bool TMainForm::LoadSetupIni()
{
    ServerSetupRequest request;
    QString refusal;
    if (!SetupAnswers::readServer(m_dm.ProgramFolder(), request, refusal)) {
        // With an empty refusal nothing is reported here; FormShow then tells a missing file from
        // a refused one by looking whether it exists.
        if (!refusal.isEmpty())
            Messages::show(refusal, windowTitle(), MessageKind::Error);
        return false;
    }
    // Reached after a successful read, so a refused file leaves the defaults in place.
    EditServer->setText(request.server);
    EditUser->setText(request.user);
    EditPassword->setText(request.password);
    SQLFileName = request.sqlFile;
    return true;
}

void TMainForm::ButtonSetupClick()
{
    ServerSetupRequest request;
    request.server = EditServer->text().trimmed();
    request.user = EditUser->text().trimmed();
    // Not trimmed, unlike server and user: blanks can be part of a password.
    request.password = EditPassword->text();
    request.sqlFile = SQLFileName;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SetupOutcome outcome = ServerSetup(m_dm).run(request);
    // The cursor goes back before outcome.show, which may wait for a person.
    QApplication::restoreOverrideCursor();
    outcome.show(windowTitle());
    if (outcome.isComplete() && ShowCompletion)
        Messages::show(QStringLiteral("Server setup complete."), windowTitle(), MessageKind::Information);
    // Set on each press, so a later complete run replaces the exit code of an earlier failure.
    setExitCode(outcome.isComplete());
}
