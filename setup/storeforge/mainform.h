#pragma once

#include "setup/common/setupform.h"

#include <QStringList>

class QLineEdit;

namespace Setup {
class TDMDB;
}

// Storeforge's window "Database Setup": the live and training database folders, the temporary
// folder and the SQL file. Started with -load it takes them from possetup.ini beside the
// program, runs the setup and closes; without a screen and without a live folder to set up it
// says why and closes too. The setup itself is LocalSetup's.
class TMainForm : public SetupForm
{
    Q_OBJECT

public:
    TMainForm(const QStringList &arguments, Setup::TDMDB &dm, QWidget *parent = nullptr);

    void FormShow() override;
    void ButtonSetupClick() override;
    // False when there is no answer file.
    bool LoadSetupIni();

    QLineEdit *EditDBDir = nullptr;
    QLineEdit *EditDBTrainDir = nullptr;
    QLineEdit *EditTempDir = nullptr;
    QLineEdit *EditSQLFile = nullptr;

private:
    void ButtonSQLBrowseClick();

    QStringList m_arguments;
    Setup::TDMDB &m_dm;
    QString m_sqlFileName;
};
