#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

// What the two setup windows share: a fixed-size window centred on the screen with a
// "Setup" and a "Close" button (Escape closes), rows of a caption, an edit and an optional
// "Browse..." button, the folder picker, and the program's exit code (0 only when the last
// setup completed). The first show runs FormShow once the window is up.
class SetupForm : public QWidget
{
    Q_OBJECT

public:
    int exitCode() const { return m_exitCode; }

    virtual void FormShow() = 0;
    virtual void ButtonSetupClick() = 0;
    void ButtonCloseClick() { close(); }

protected:
    SetupForm(const QString &caption, int clientWidth, int clientHeight, QWidget *parent);

    void showEvent(QShowEvent *event) override;

    QGroupBox *addGroup(const QString &title, int top, int rows);
    // A row of the group: caption and edit, and a "Browse..." button when browseName is given.
    QLineEdit *addRow(QGroupBox *group, int row, const QString &caption, const char *editName,
                      const char *browseName = nullptr);
    QPushButton *browseButton(const char *name) const;

    // The system's folder picker; a chosen folder goes into the edit with a trailing "/".
    void chooseFolder(const QString &caption, QLineEdit *edit);

    void setExitCode(bool complete) { m_exitCode = complete ? 0 : 1; }

    QPushButton *ButtonSetup = nullptr;
    QPushButton *ButtonClose = nullptr;

private:
    bool m_shown = false;
    int m_exitCode = 1;  // nothing set up yet
};
