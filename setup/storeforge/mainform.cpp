/*
 * Collects the database folders, the temporary folder and the SQL file, hands them to LocalSetup
 * and turns the outcome into messages and an exit code. FormShow fills the fields from the answer
 * file when the arguments ask for it; a live folder in its field then starts the setup and closes
 * the window. A press by hand takes the same way through ButtonSetupClick, so the fields are the
 * state that loading and setup share.
 */
#include "setup/storeforge/mainform.h"

#include "platform/messages/messages.h"
#include "platform/messages/unattendedmessages.h"
#include "setup/common/dmdb.h"
#include "setup/common/localsetup.h"
#include "setup/common/setupanswers.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TMainForm::TMainForm(const QStringList &arguments, Setup::TDMDB &dm, QWidget *parent)
    : SetupForm(QStringLiteral("Database Setup"), 385, 240, parent), m_arguments(arguments), m_dm(dm)
{
    QGroupBox *databases = addGroup(QStringLiteral("Retail Databases"), 8, 2);
    EditDBDir = addRow(databases, 0, QStringLiteral("DATA:"), "EditDBDir", "ButtonDBBrowse");
    EditDBTrainDir = addRow(databases, 1, QStringLiteral("Training:"), "EditDBTrainDir", "ButtonTrainBrowse");
    QGroupBox *other = addGroup(QStringLiteral("Other Settings"), 96, 2);
    EditTempDir = addRow(other, 0, QStringLiteral("Temp:"), "EditTempDir", "ButtonTempBrowse");
    EditSQLFile = addRow(other, 1, QStringLiteral("SQL File:"), "EditSQLFile", "ButtonSQLBrowse");

    // The buttons are found by the object names given to addRow above, so the two spellings must
    // match.
    connect(browseButton("ButtonDBBrowse"), &QPushButton::clicked, this,
            [this] { chooseFolder(QStringLiteral("Live Database Directory"), EditDBDir); });
    connect(browseButton("ButtonTrainBrowse"), &QPushButton::clicked, this,
            [this] { chooseFolder(QStringLiteral("Training Database Directory"), EditDBTrainDir); });
    connect(browseButton("ButtonTempBrowse"), &QPushButton::clicked, this,
            [this] { chooseFolder(QStringLiteral("Temporary Directory"), EditTempDir); });
    connect(browseButton("ButtonSQLBrowse"), &QPushButton::clicked, this, &TMainForm::ButtonSQLBrowseClick);

    // LoadSetupIni does not touch this field, so a run from the answer file uses this folder too.
    EditTempDir->setText(Setup::TDMDB::GetTempFolder());
}

void TMainForm::FormShow()
{
    const bool load = SetupAnswers::isLoad(m_arguments);
    const bool answered = load && LoadSetupIni();
    // The live folder decides, not whether a file was read: an answer file without one leaves
    // nothing to set up. Without -load the field of a new window is empty, so nothing runs.
    if (!EditDBDir->text().isEmpty()) {
        ButtonSetupClick();
        ButtonCloseClick();
    } else if (load && !UnattendedRun::hasScreen()) {
        // Nobody can use the window: the installer waiting for this program learns why it ends.
        Messages::show(answered ? SetupAnswers::noLiveFolderText(m_dm.ProgramFolder())
                                : SetupAnswers::missingFileText(m_dm.ProgramFolder(), SetupAnswers::localFileName),
                       windowTitle(), MessageKind::Error);
        ButtonCloseClick();
    }
}

bool TMainForm::LoadSetupIni()
{
    LocalSetupRequest request;
    // Without a file the fields stay as they were. A file that names no live folder still gives
    // true, which lets FormShow pick the right one of its two reasons.
    if (!SetupAnswers::readLocal(m_dm.ProgramFolder(), request))
        return false;
    EditDBDir->setText(request.liveFolder);
    EditDBTrainDir->setText(request.trainingFolder);
    EditSQLFile->setText(request.sqlFile);
    return true;
}

void TMainForm::ButtonSetupClick()
{
    LocalSetupRequest request{EditDBDir->text().trimmed(), EditDBTrainDir->text().trimmed(),
                              EditTempDir->text().trimmed(), EditSQLFile->text().trimmed()};
    m_sqlFileName = request.sqlFile;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SetupOutcome outcome = LocalSetup(m_dm).run(request);
    // Restored before any message is shown, as a message box may wait for a person.
    QApplication::restoreOverrideCursor();
    // run changes the request it is given: a live folder "/data/DATARETAIL" comes back as
    // "/data/DATARETAIL/". The fields then show the folders as the setup used them; if either is
    // empty, both keep what was typed.
    if (!request.liveFolder.isEmpty() && !request.temporaryFolder.isEmpty()) {
        EditDBDir->setText(request.liveFolder);
        EditTempDir->setText(request.temporaryFolder);
    }
    outcome.show(windowTitle());
    // The installer's full command line asks for the word of completion; -load alone does not.
    if (outcome.isComplete() && m_arguments.size() >= 2)
        Messages::show(QStringLiteral("Database setup complete."), windowTitle(), MessageKind::Information);
    // Follows the latest press, so a failure that is put right in the same window ends with 0.
    setExitCode(outcome.isComplete());
}

void TMainForm::ButtonSQLBrowseClick()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("SQL files (*.sql)"), QStringLiteral("All files (*)")});
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A cancelled dialog leaves the field as it was.
    if (Dialogs::exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        EditSQLFile->setText(dialog.selectedFiles().first());
}
