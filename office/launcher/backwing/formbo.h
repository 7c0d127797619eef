#pragma once

#include "office/launcher/backwing/backwingmenu.h"

#include <QMap>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// Backwing's one window: the login page, which checks a user against STAFF and the right
// "Back Office Access", and the menu page, whose buttons start the back-office programs.
// All of it runs on the program's data module Office::DMDB, which must exist first.
class TFormBO : public QWidget
{
    Q_OBJECT

public:
    explicit TFormBO(QWidget *parent = nullptr);
    ~TFormBO() override;

    bool LoadSettings();
    // A user.txt found at the start was left by a Backwing that ended without closing (killed,
    // or the machine stopped): it names a user no one has signed on now. It is removed, and the
    // user told.
    void RemoveStaleUserFile();
    void ShowVersion();
    void ShowOptionalButtons();
    void LoadCompanyInfo();

    void ShowLogin();
    void ShowMainMenu();
    bool Login();

    void BitBtnLoginOKClick();
    void BitBtnLoginCancelClick();
    void ImageExitClick();
    bool LoginPageKeyDown(QKeyEvent *event);
    bool MenuPageKeyDown(QKeyEvent *event);

    void ButtonParametersClick();
    void ButtonProductsClick();
    void ButtonReportsClick();
    void ButtonStockClick();
    void ButtonToolsClick();
    // Every program button, Help and Training: the right first, then its program.
    void ProgramButtonClick(const BackwingMenu::Button &button);
    void ButtonToolsTrainClick();

    // The program has been told to end (no settings, no connection, or its window closed).
    bool Terminated() const { return m_terminated; }

    QToolButton *Button(const QString &name) const { return m_buttons.value(name); }
    // The group page shown on the menu page; nullptr when none is.
    QWidget *ShownGroupPage() const;

    QString LoginStaffID;
    QString LoginUserName;
    bool Restarting = false;

    QLabel *PanelTop = nullptr;
    QLabel *LabelSecurity = nullptr;
    QLabel *LabelTrainingMode = nullptr;
    QLabel *LabelServer = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *ImageDefault = nullptr;
    QLabel *ImageLogo = nullptr;
    QStackedWidget *PageControlTop = nullptr;
    QWidget *TabSheetLogin = nullptr;
    QWidget *TabSheetMainMenu = nullptr;
    QLabel *PanelLoginTop = nullptr;
    QLabel *PanelLoginMsg1 = nullptr;
    QLineEdit *EditLoginUser = nullptr;
    QLabel *PanelLoginMsg2 = nullptr;
    QLineEdit *EditLoginPass = nullptr;
    QPushButton *BitBtnLoginOK = nullptr;
    QPushButton *BitBtnLoginCancel = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelCompanyName = nullptr;
    QLabel *LabelCompanyNo = nullptr;
    QLabel *LabelCompanyVATNo = nullptr;
    QLabel *LabelCopyInfo = nullptr;
    QLabel *Label29 = nullptr;
    QLabel *LabelTrademark = nullptr;
    QLabel *LabelTMFloat = nullptr;
    QLabel *PanelMTop = nullptr;
    QStackedWidget *PageControlMBottom = nullptr;
    QMap<BackwingMenu::Page, QWidget *> GroupPages;  // TabSheetMParam ... TabSheetMTools

protected:
    void showEvent(QShowEvent *event) override;    // FormShow
    void closeEvent(QCloseEvent *event) override;  // FormClose

private:
    void buildTop();
    void buildLoginPage();
    void buildMenuPage();
    QToolButton *makeMenuButton(QWidget *parent, const QString &name, const QString &caption, int picture);
    void showGroupPage(BackwingMenu::Page page);
    bool FormKeyDown(QKeyEvent *event);
    void restartBackwing();
    void terminate();

    QMap<QString, QToolButton *> m_buttons;
    QWidget *m_noGroupPage = nullptr;
    bool m_terminated = false;
};
