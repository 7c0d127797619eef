#include "office/launcher/backwing/formbo.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/focuscolour.h"
#include "common/forms/keypreview.h"
#include "common/forms/look.h"
#include "common/forms/titlebar.h"
#include "office/framework/dmdb.h"
#include "office/framework/officeapplication.h"
#include "office/framework/programlauncher.h"
#include "office/framework/userfile.h"
#include "office/launcher/backwing/loginvalidator.h"
#include "office/launcher/backwing/stafflogin.h"
#include "office/launcher/backwing/trainingmode.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString BackOfficeAccess = QStringLiteral("Back Office Access");
const QString BillsheetProgram = QStringLiteral("Billsheet");
const QString OfficeprepProgram = QStringLiteral("Officeprep");
constexpr int Silver = 0xC0C0C0;

// The form's panels and edits take one colour for their background and their field.
void fill(QWidget *widget, const QColor &colour)
{
    Look::fillBackground(widget, colour);
    Look::fillField(widget, colour);
}

QLabel *panel(QWidget *parent, const QString &name, const QString &caption, int height, const QColor &colour,
              const QFont &font)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    if (height > 0)
        label->setFixedHeight(height);
    label->setFont(font);
    fill(label, colour);
    return label;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    return result;
}

QString groupPageName(BackwingMenu::Page page)
{
    switch (page) {
    case BackwingMenu::Page::Parameters:
        return QStringLiteral("TabSheetMParam");
    case BackwingMenu::Page::Products:
        return QStringLiteral("TabSheetMProd");
    case BackwingMenu::Page::Reports:
        return QStringLiteral("TabSheetMReports");
    case BackwingMenu::Page::Stock:
        return QStringLiteral("TabSheetMStock");
    case BackwingMenu::Page::Tools:
        return QStringLiteral("TabSheetMTools");
    }
    return QString();
}

} // namespace

TFormBO::TFormBO(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormBO"));
    setWindowTitle(QStringLiteral("Vextor Back Office"));
    Look::fillScreen(this);
    fill(this, vclColour(Silver));

    TWaitClass wait;
    wait.Show(QStringLiteral("Starting Vextor Back Office Client..."));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTop();
    layout->addWidget(PanelTop);
    PageControlTop = new QStackedWidget(this);
    PageControlTop->setObjectName(QStringLiteral("PageControlTop"));
    layout->addWidget(PageControlTop, 1);
    buildLoginPage();
    buildMenuPage();
    // The keys reach the form before any of its controls.
    new KeyPreview(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    // EditLoginUserEnter / EditLoginUserExit: the edit with the focus is yellow.
    new FocusColour(EditLoginUser);
    new FocusColour(EditLoginPass);

    if (!LoadSettings()) {
        Office::DMDB->RunProgram(OfficeprepProgram, Office::DMDB->ExePath, false);
        terminate();
        return;
    }
    RemoveStaleUserFile();
    ShowVersion();
    ShowOptionalButtons();

    wait.Show(QStringLiteral("Please wait connecting to database..."));
    if (!Office::DMDB->ConnectRemoteDB()) {
        terminate();
        return;
    }
    Office::DMDB->SecurityLevel.clear();
    wait.Close();
    LabelTrainingMode->setVisible(Office::DMDB->Settings->LOUseTrain);
    Button(QStringLiteral("ButtonToolsTrain"))->setVisible(!Office::DMDB->Settings->LOUseTrain);
    wait.Show(QStringLiteral("Please wait loading company details..."));
    LoadCompanyInfo();
    wait.Close();
    Restarting = false;
}

TFormBO::~TFormBO() = default;

void TFormBO::buildTop()
{
    PanelTop = panel(this, QStringLiteral("PanelTop"), QStringLiteral("Login"), 68, Qt::white, Look::verdana(29, true));

    ImageDefault = label(PanelTop, QStringLiteral("ImageDefault"));
    ImageDefault->setGeometry(4, 2, 150, 65);
    ImageDefault->setScaledContents(true);
    ImageDefault->setPixmap(style()->standardPixmap(QStyle::SP_ComputerIcon));
    ImageLogo = label(PanelTop, QStringLiteral("ImageLogo"));
    ImageLogo->setGeometry(4, 2, 150, 65);
    ImageLogo->setScaledContents(true);
    ImageLogo->hide();

    auto *right = new QHBoxLayout(PanelTop);
    right->setContentsMargins(170, 2, 4, 2);
    right->addStretch(1);
    LabelTrainingMode = label(PanelTop, QStringLiteral("LabelTrainingMode"), QStringLiteral("Training Mode"));
    LabelTrainingMode->setFont(Look::verdana(21, true));
    Look::setTextColour(LabelTrainingMode, Qt::red);
    LabelTrainingMode->hide();
    right->addWidget(LabelTrainingMode);
    LabelSecurity = label(PanelTop, QStringLiteral("LabelSecurity"));
    LabelSecurity->setFont(Look::verdana(12));
    LabelSecurity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(LabelSecurity);
    LabelServer = label(PanelTop, QStringLiteral("LabelServer"));
    LabelServer->setFont(Look::verdana(12));
    LabelServer->setAlignment(Qt::AlignRight | Qt::AlignTop);
    right->addWidget(LabelServer, 0, Qt::AlignTop);
    ImageExit = TitleBar::exitImage(PanelTop);
    right->addWidget(ImageExit);
    connect(ImageExit, &QToolButton::clicked, this, &TFormBO::ImageExitClick);
}

void TFormBO::buildLoginPage()
{
    TabSheetLogin = new QWidget(PageControlTop);
    TabSheetLogin->setObjectName(QStringLiteral("TabSheetLogin"));
    PageControlTop->addWidget(TabSheetLogin);
    auto *page = new QVBoxLayout(TabSheetLogin);
    page->setContentsMargins(0, 0, 0, 8);

    PanelLoginTop = panel(TabSheetLogin, QStringLiteral("PanelLoginTop"),
                          QStringLiteral("Please enter your Cashier ID and Password"), 70, vclColour(PaleBlue), Look::verdana(19));
    page->addWidget(PanelLoginTop);
    page->addStretch(1);

    auto *form = new QVBoxLayout;
    form->setSpacing(6);
    PanelLoginMsg1 = label(TabSheetLogin, QStringLiteral("PanelLoginMsg1"), QStringLiteral("Username:"));
    PanelLoginMsg1->setFont(Look::verdana(19));
    EditLoginUser = new QLineEdit(TabSheetLogin);
    EditLoginUser->setObjectName(QStringLiteral("EditLoginUser"));
    EditLoginUser->setMaxLength(10);
    EditLoginUser->setValidator(new LoginValidator(LoginValidator::LettersAndDigits, EditLoginUser));
    PanelLoginMsg2 = label(TabSheetLogin, QStringLiteral("PanelLoginMsg2"), QStringLiteral("Password:"));
    PanelLoginMsg2->setFont(Look::verdana(19));
    EditLoginPass = new QLineEdit(TabSheetLogin);
    EditLoginPass->setObjectName(QStringLiteral("EditLoginPass"));
    EditLoginPass->setEchoMode(QLineEdit::Password);
    EditLoginPass->setStyleSheet(QStringLiteral("lineedit-password-character: 46;"));  // shown as "."
    EditLoginPass->setValidator(new LoginValidator(LoginValidator::AnyCharacter, EditLoginPass));
    for (QLineEdit *edit : {EditLoginUser, EditLoginPass}) {
        edit->setFixedSize(224, 40);
        edit->setFont(Look::verdana(27));
        fill(edit, Qt::white);
    }
    BitBtnLoginOK = new QPushButton(QStringLiteral("OK"), TabSheetLogin);
    BitBtnLoginOK->setObjectName(QStringLiteral("BitBtnLoginOK"));
    BitBtnLoginOK->setFixedSize(75, 50);
    BitBtnLoginCancel = new QPushButton(QStringLiteral("Cancel"), TabSheetLogin);
    BitBtnLoginCancel->setObjectName(QStringLiteral("BitBtnLoginCancel"));
    BitBtnLoginCancel->setFixedSize(139, 50);
    for (QPushButton *button : {BitBtnLoginOK, BitBtnLoginCancel}) {
        button->setFont(Look::verdana(29));
        button->setAutoDefault(false);
    }
    connect(BitBtnLoginOK, &QPushButton::clicked, this, &TFormBO::BitBtnLoginOKClick);
    connect(BitBtnLoginCancel, &QPushButton::clicked, this, &TFormBO::BitBtnLoginCancelClick);
    form->addWidget(PanelLoginMsg1);
    form->addWidget(EditLoginUser);
    form->addWidget(PanelLoginMsg2);
    form->addWidget(EditLoginPass);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnLoginOK);
    buttons->addWidget(BitBtnLoginCancel);
    form->addLayout(buttons);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(form);
    centre->addStretch(1);
    page->addLayout(centre);
    page->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 0, 12, 0);
    auto *company = new QVBoxLayout;
    LabelCompanyName = label(TabSheetLogin, QStringLiteral("LabelCompanyName"));
    LabelCompanyNo = label(TabSheetLogin, QStringLiteral("LabelCompanyNo"));
    LabelCompanyVATNo = label(TabSheetLogin, QStringLiteral("LabelCompanyVATNo"));
    for (QLabel *line : {LabelCompanyName, LabelCompanyNo, LabelCompanyVATNo}) {
        line->setFont(Look::verdana(19));
        company->addWidget(line);
    }
    bottom->addLayout(company);
    bottom->addStretch(1);
    auto *notices = new QVBoxLayout;
    LabelVersion = label(TabSheetLogin, QStringLiteral("LabelVersion"));
    LabelCopyInfo = label(TabSheetLogin, QStringLiteral("LabelCopyInfo"));
    Label29 = label(TabSheetLogin, QStringLiteral("Label29"));
    LabelTrademark = label(TabSheetLogin, QStringLiteral("LabelTrademark"));
    LabelTMFloat = label(TabSheetLogin, QStringLiteral("LabelTMFloat"));
    for (QLabel *line : {LabelVersion, LabelCopyInfo, Label29, LabelTrademark, LabelTMFloat}) {
        line->setAlignment(Qt::AlignRight);
        notices->addWidget(line);
    }
    bottom->addLayout(notices);
    page->addLayout(bottom);
}

QToolButton *TFormBO::makeMenuButton(QWidget *parent, const QString &name, const QString &caption, int picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(108, 120);
    button->setFont(Look::verdana(16));
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(picture)));
    button->setIconSize(QSize(64, 64));
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid gray; border-radius: 10px; }"));
    m_buttons.insert(name, button);
    return button;
}

void TFormBO::buildMenuPage()
{
    TabSheetMainMenu = new QWidget(PageControlTop);
    TabSheetMainMenu->setObjectName(QStringLiteral("TabSheetMainMenu"));
    PageControlTop->addWidget(TabSheetMainMenu);
    auto *page = new QVBoxLayout(TabSheetMainMenu);
    page->setContentsMargins(0, 0, 0, 0);

    PanelMTop = panel(TabSheetMainMenu, QStringLiteral("PanelMTop"),
                      QStringLiteral("Move the mouse over an image and then left-click the mouse"), 70,
                      vclColour(PaleBlue), Look::verdana(19));
    page->addWidget(PanelMTop);

    struct Group
    {
        const char *name;
        const char *caption;
        BackwingMenu::Page page;
        void (TFormBO::*click)();
        QStyle::StandardPixmap picture;
    };
    const Group groups[] = {
        {"ButtonParameters", "Parameters", BackwingMenu::Page::Parameters, &TFormBO::ButtonParametersClick,
         QStyle::SP_FileDialogDetailedView},
        {"ButtonProducts", "Products", BackwingMenu::Page::Products, &TFormBO::ButtonProductsClick, QStyle::SP_FileDialogListView},
        {"ButtonReports", "Reports", BackwingMenu::Page::Reports, &TFormBO::ButtonReportsClick,
         QStyle::SP_FileDialogContentsView},
        {"ButtonStock", "Stock", BackwingMenu::Page::Stock, &TFormBO::ButtonStockClick, QStyle::SP_DirIcon},
        {"ButtonTools", "Tools", BackwingMenu::Page::Tools, &TFormBO::ButtonToolsClick, QStyle::SP_BrowserReload},
    };
    auto *groupRow = new QHBoxLayout;
    groupRow->setContentsMargins(20, 12, 20, 12);
    PageControlMBottom = new QStackedWidget(TabSheetMainMenu);
    PageControlMBottom->setObjectName(QStringLiteral("PageControlMBottom"));
    m_noGroupPage = new QWidget(PageControlMBottom);
    PageControlMBottom->addWidget(m_noGroupPage);
    for (const Group &group : groups) {
        QToolButton *button = makeMenuButton(TabSheetMainMenu, QLatin1String(group.name), QLatin1String(group.caption),
                                             group.picture);
        connect(button, &QToolButton::clicked, this, group.click);
        groupRow->addWidget(button);

        auto *groupPage = new QWidget(PageControlMBottom);
        groupPage->setObjectName(groupPageName(group.page));
        auto *grid = new QGridLayout(groupPage);
        grid->setContentsMargins(20, 12, 20, 12);
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PageControlMBottom->addWidget(groupPage);
        GroupPages.insert(group.page, groupPage);
    }
    groupRow->addStretch(1);
    page->addLayout(groupRow);
    page->addWidget(PageControlMBottom, 1);

    for (const BackwingMenu::Button &entry : BackwingMenu::buttons()) {
        QWidget *groupPage = GroupPages.value(entry.page);
        QToolButton *button = makeMenuButton(groupPage, entry.name, entry.caption, QStyle::SP_FileIcon);
        const int row = (entry.place - 1) / 5;
        const int column = (entry.place - 1) % 5;
        static_cast<QGridLayout *>(groupPage->layout())->addWidget(button, row, column);
        connect(button, &QToolButton::clicked, this, [this, &entry] { ProgramButtonClick(entry); });
    }
}

bool TFormBO::LoadSettings()
{
    if (!Office::DMDB->StartUp())
        return false;
    LabelServer->setText(Office::DMDB->Settings->DBHost + u'\n' + Office::DMDB->Settings->DBName);
    Office::DMDB->LoadPicture(ImageLogo, Office::DMDB->Settings->GetImagesPath() + QStringLiteral("Logo.jpg"));
    return true;
}

void TFormBO::ShowVersion()
{
    LabelVersion->setText(QStringLiteral("Vextor   Version ") + Office::DMDB->GetFileVersion(Office::DMDB->ProgramFile(), false));
    LabelCopyInfo->setText(QStringLiteral("Copyright Quorlan Retail Systems"));
    Label29->setText(QStringLiteral("All rights reserved."));
    LabelTrademark->setText(QStringLiteral("Vextor is a trademark of Quorlan Retail Systems"));
    LabelTMFloat->setText(QStringLiteral("TM"));
    LabelTrademark->hide();
    LabelTMFloat->hide();
}

void TFormBO::ShowOptionalButtons()
{
    for (const BackwingMenu::Button &entry : BackwingMenu::buttons()) {
        if (entry.onlyWhenPresent)
            Button(entry.name)->setVisible(ProgramLauncher::current().programExists(entry.program));
    }
}

void TFormBO::LoadCompanyInfo()
{
    QString name;
    QString number;
    QString vatNumber;
    bool complete = false;
    DbTable &table = Office::DMDB->DBTableRemote1;
    if (Office::DMDB->OpenTable(QStringLiteral("COMPANY"), table)) {
        try {
            name = table.text(QStringLiteral("COMPANY_NAME"));
            number = table.text(QStringLiteral("COMPANY_NO"));
            vatNumber = table.text(QStringLiteral("VAT_NO"));
            complete = true;
        } catch (const std::exception &error) {
            Office::DMDB->LogException(error);
        }
        Office::DMDB->CloseTable(table);
    }
    if (complete && name.isEmpty())
        name = QStringLiteral("(empty)");
    LabelCompanyName->setText(QStringLiteral("Company Name:\t\t") + name);
    LabelCompanyNo->setText(QStringLiteral("Company No:\t\t") + number);
    LabelCompanyVATNo->setText(QStringLiteral("Company VAT No:\t") + vatNumber);
}

void TFormBO::RemoveStaleUserFile()
{
    const UserFile file(Office::DMDB->Settings->DataPath);
    if (!file.present())
        return;
    UserFile::Contents contents;
    QString unreadable;
    file.read(&contents, &unreadable);
    file.remove();
    const QString left = contents.userName.isEmpty()
        ? QStringLiteral("A sign-on was left behind")
        : QStringLiteral("The sign-on of %1 was left behind").arg(contents.userName);
    if (file.present()) {
        Office::DMDB->ShowMsg(left + QStringLiteral(" by a back office that did not close properly, and \"%1\" cannot be "
                                                    "removed: programs started now may run as that user. Please remove it.")
                                         .arg(file.fileName()));
        return;
    }
    Office::DMDB->ShowMsg(left + QStringLiteral(" by a back office that did not close properly. It has been removed: "
                                                "please sign on again."));
}

void TFormBO::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only when the program shows the window, not when the window system restores it from
    // the task bar: that must not log the user out.
    if (!event->spontaneous())
        ShowLogin();
}

void TFormBO::ShowLogin()
{
    LabelSecurity->clear();
    PanelTop->setText(QStringLiteral("Login"));
    PageControlTop->setCurrentWidget(TabSheetLogin);
    EditLoginUser->clear();
    EditLoginPass->clear();
    Office::DMDB->DeleteUserFile();
    EditLoginUser->setFocus();
}

void TFormBO::ShowMainMenu()
{
    PageControlMBottom->setCurrentWidget(m_noGroupPage);
    PageControlTop->setCurrentWidget(TabSheetMainMenu);
    PanelTop->setText(QStringLiteral("Main Menu"));
}

QWidget *TFormBO::ShownGroupPage() const
{
    QWidget *shown = PageControlMBottom->currentWidget();
    return shown == m_noGroupPage ? nullptr : shown;
}

bool TFormBO::Login()
{
    if (EditLoginUser->text().isEmpty()) {
        EditLoginUser->setFocus();
        return false;
    }
    if (EditLoginPass->text().isEmpty()) {
        EditLoginPass->setFocus();
        return false;
    }
    const StaffLogin::Result login = StaffLogin(*Office::DMDB).Check(EditLoginUser->text(), EditLoginPass->text());
    switch (login.outcome) {
    case StaffLogin::Outcome::NoConnection:
        Office::DMDB->ShowMsg(QStringLiteral("Unable to connect to remote database."));
        terminate();
        return false;
    case StaffLogin::Outcome::Refused:
        return false;
    case StaffLogin::Outcome::SignedOn:
    case StaffLogin::Outcome::UserFileFailed:
        break;
    }
    LoginStaffID = login.staffId;
    LoginUserName = login.userName;
    LabelSecurity->setText(login.securityLevel);
    return login.outcome == StaffLogin::Outcome::SignedOn;
}

void TFormBO::BitBtnLoginOKClick()
{
    if (!Login()) {
        if (!m_terminated)
            Office::DMDB->ShowMsg(QStringLiteral("Your username or password is incorrect, please check and try again."));
        return;
    }
    if (Office::DMDB->CheckSecurity(BackOfficeAccess, false)) {
        ShowMainMenu();
        return;
    }
    // No back-office right: the user may still write sales invoices. user.txt stays while
    // Billsheet runs, so it runs as this user.
    Office::DMDB->RunProgram(BillsheetProgram, Office::DMDB->ExePath, true);
    ShowLogin();
}

void TFormBO::BitBtnLoginCancelClick()
{
    if (Office::DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to close back office?")))
        close();
}

void TFormBO::ImageExitClick()
{
    if (PageControlTop->currentWidget() == TabSheetMainMenu)
        ShowLogin();
    else
        BitBtnLoginCancelClick();
}

bool TFormBO::FormKeyDown(QKeyEvent *event)
{
    if (PageControlTop->currentWidget() == TabSheetLogin)
        return LoginPageKeyDown(event);
    return MenuPageKeyDown(event);
}

bool TFormBO::LoginPageKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == EditLoginUser)
            EditLoginPass->setFocus();
        else
            BitBtnLoginOK->click();
        return true;
    case Qt::Key_Escape:
        BitBtnLoginCancel->click();
        return true;
    default:
        return false;
    }
}

bool TFormBO::MenuPageKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        ShowLogin();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ProgramLauncher::current().openProgram(BillsheetProgram);
        return true;
    default:
        return false;
    }
}

void TFormBO::showGroupPage(BackwingMenu::Page page)
{
    PageControlMBottom->setCurrentWidget(GroupPages.value(page));
}

void TFormBO::ButtonParametersClick()
{
    showGroupPage(BackwingMenu::Page::Parameters);
}

void TFormBO::ButtonProductsClick()
{
    showGroupPage(BackwingMenu::Page::Products);
}

void TFormBO::ButtonReportsClick()
{
    showGroupPage(BackwingMenu::Page::Reports);
}

void TFormBO::ButtonStockClick()
{
    showGroupPage(BackwingMenu::Page::Stock);
}

void TFormBO::ButtonToolsClick()
{
    showGroupPage(BackwingMenu::Page::Tools);
}

void TFormBO::ProgramButtonClick(const BackwingMenu::Button &button)
{
    switch (button.start) {
    case BackwingMenu::Start::Nothing:
        return;
    case BackwingMenu::Start::Training:
        ButtonToolsTrainClick();
        return;
    case BackwingMenu::Start::Run:
    case BackwingMenu::Start::Open:
        break;
    }
    if (!button.right.isEmpty() && !Office::DMDB->CheckSecurity(button.right, true))
        return;
    if (button.start == BackwingMenu::Start::Run)
        Office::DMDB->RunProgram(button.program, Office::DMDB->ExePath, button.wait);
    else
        ProgramLauncher::current().openProgram(button.program);
}

void TFormBO::ButtonToolsTrainClick()
{
    if (!Office::DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to enter training mode?")))
        return;
    QString message;
    if (!TrainingMode(*Office::DMDB->Settings).SwitchOn(&message)) {
        // Restarting now would bring Backwing back on the live database while claiming
        // training: stay as we are and say why.
        Office::DMDB->ShowMsg(message);
        return;
    }
    Restarting = true;
    close();
    restartBackwing();
}

void TFormBO::closeEvent(QCloseEvent *event)
{
    // The user leaves with the window: a program started from user.txt later must not run as
    // them.
    Office::DMDB->DeleteUserFile();
    event->accept();
    if (Restarting) {
        terminate();
        return;
    }
    QString message;
    switch (TrainingMode(*Office::DMDB->Settings).SwitchOffAtClose(&message)) {
    case TrainingMode::CloseOutcome::Live:
        break;
    case TrainingMode::CloseOutcome::SwitchedOff:
        QCoreApplication::processEvents();
        restartBackwing();
        break;
    case TrainingMode::CloseOutcome::NotSwitchedOff:
        // A restart would come back in training and every close would restart it again.
        Office::DMDB->ShowMsg(message);
        break;
    }
    terminate();
}

void TFormBO::restartBackwing()
{
    TrainingMode::Restart();
    terminate();
}

void TFormBO::terminate()
{
    m_terminated = true;
    EndOfficeProgram();
}
