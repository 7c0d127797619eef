#pragma once

#include "common/dialogs/messageformpresenter.h"
#include "office/framework/dmdb.h"
#include "office/framework/screenfit.h"

#include <QApplication>

// What every back-office program sets up before its main form: the application's name and
// version, the program's own message boxes and the data module Office::DMDB. A program's main() is
//
//     int main(int argc, char **argv)
//     {
//         return runOfficeProgram<TForm1>(argc, argv, Office::TDMDB::GlimraMultiClient);
//     }
//
// The main form's constructor calls StartUpAndLoadLogo (or Office::DMDB->StartUp()); its first show
// calls ConnectAndCheckUser and ends the program with EndOfficeProgram() when that fails.
class OfficeApplication
{
public:
    explicit OfficeApplication(const QString &messageBoxCaption);

    Office::TDMDB &dataModule() { return m_dataModule; }

private:
    MessageFormPresenter m_presenter;
    Office::TDMDB m_dataModule;
};

// Ends the program once control is back in its event loop (also when asked while the main form
// is still being built).
void EndOfficeProgram();
// Whether EndOfficeProgram has been asked for.
bool OfficeProgramEnding();

template <class MainForm>
int runOfficeProgram(int argc, char **argv, const QString &messageBoxCaption)
{
    QApplication application(argc, argv);
    OfficeApplication office(messageBoxCaption);
    MainForm form;
    if (OfficeProgramEnding())
        return 0;
    FitToScreen(form, ScreenRoom());
    form.show();
    return application.exec();
}
