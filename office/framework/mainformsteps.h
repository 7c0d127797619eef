#pragma once

class QLabel;
class QString;

// Steps the main forms of the back-office programs share, on the program's data module Office::DMDB.

// Called first from a main form's constructor: settings, folders and log (the result is not
// needed: missing settings have been reported and the defaults are in force), then the company
// logo into imageLogo.
void StartUpAndLoadLogo(QLabel *imageLogo);

// Shows <images folder>/Logo.jpg in imageLogo when pictures are on and the file is there;
// otherwise, or when it cannot be loaded (logged), imageLogo is hidden.
void LoadCompanyLogo(QLabel *imageLogo);

// When the main form is first shown: connect, then recognise the user of user.txt (with its
// message). False when either fails; the program then ends (the reason has been shown).
bool ConnectAndCheckUser();

// As ConnectAndCheckUser, then the right the program needs to start (ProgramRights), refused
// with the right's message. Every program that changes data starts with it.
bool ConnectAndCheckProgramRight(const QString &program);
