#include "setup/common/setupform.h"

#include "platform/messages/messages.h"
#include "setup/common/setupoutcome.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace {
constexpr int RowHeight = 28;
constexpr int GroupTopMargin = 22;
} // namespace

SetupForm::SetupForm(const QString &caption, int clientWidth, int clientHeight, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setFixedSize(clientWidth, clientHeight);

    ButtonSetup = new QPushButton(QStringLiteral("Setup"), this);
    ButtonSetup->setObjectName(QStringLiteral("ButtonSetup"));
    ButtonSetup->setGeometry(clientWidth - 176, clientHeight - 36, 80, 26);
    ButtonSetup->setDefault(true);
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setGeometry(clientWidth - 88, clientHeight - 36, 80, 26);
    connect(ButtonSetup, &QPushButton::clicked, this, [this] { ButtonSetupClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, &SetupForm::ButtonCloseClick);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &SetupForm::ButtonCloseClick);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SetupForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Once the window is up, so that an unattended setup starts from a drawn window.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

QGroupBox *SetupForm::addGroup(const QString &title, int top, int rows)
{
    auto *group = new QGroupBox(title, this);
    group->setGeometry(8, top, width() - 16, GroupTopMargin + rows * RowHeight + 4);
    return group;
}

QLineEdit *SetupForm::addRow(QGroupBox *group, int row, const QString &caption, const char *editName,
                             const char *browseName)
{
    const int top = GroupTopMargin + row * RowHeight;
    auto *label = new QLabel(caption, group);
    label->setGeometry(10, top + 4, 60, 18);
    auto *edit = new QLineEdit(group);
    edit->setObjectName(QLatin1String(editName));
    label->setBuddy(edit);
    const int editWidth = group->width() - 80 - (browseName ? 88 : 10);
    edit->setGeometry(72, top, editWidth, 24);
    if (browseName) {
        auto *browse = new QPushButton(QStringLiteral("Browse..."), group);
        browse->setObjectName(QLatin1String(browseName));
        browse->setGeometry(group->width() - 90, top - 1, 80, 26);
    }
    return edit;
}

QPushButton *SetupForm::browseButton(const char *name) const
{
    return findChild<QPushButton *>(QLatin1String(name));
}

void SetupForm::chooseFolder(const QString &caption, QLineEdit *edit)
{
    QFileDialog dialog(this, caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (Dialogs::exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edit->setText(SetupOutcome::withTrailingSlash(dialog.selectedFiles().first()));
}
