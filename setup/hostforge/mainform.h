#pragma once

#include "setup/common/setupform.h"

#include <QStringList>

class QLineEdit;

namespace Setup {
class TDMDB;
}

// Hostforge's window "Database Server Setup": the PostgreSQL server (host[:port]) and the login
// that may create databases. Started with -load it takes them and the SQL file from
// serversetup.ini beside the program, runs the setup and closes; -silent as the second
// argument leaves out the word of completion. The setup itself is ServerSetup's.
class TMainForm : public SetupForm
{
    Q_OBJECT

public:
    TMainForm(const QStringList &arguments, Setup::TDMDB &dm, QWidget *parent = nullptr);

    void FormShow() override;
    void ButtonSetupClick() override;
    // True when an answer file was read; a refused one is reported.
    bool LoadSetupIni();

    bool ShowCompletion = true;
    QString SQLFileName;

    QLineEdit *EditServer = nullptr;
    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;

private:
    QStringList m_arguments;
    Setup::TDMDB &m_dm;
};
