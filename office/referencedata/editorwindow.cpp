#include "office/referencedata/editorwindow.h"

#include "common/forms/look.h"
#include "common/forms/titlebar.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/officeapplication.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *panel(QWidget *parent, const QString &name, const QString &text, int pointSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Look::verdanaPoints(pointSize, bold));
    return label;
}

QStyle::StandardPixmap iconFor(const QString &name)
{
    if (name == QLatin1String("print"))  // the print preview's picture, as in the report programs
        return QStyle::SP_FileDialogContentsView;
    if (name == QLatin1String("add"))
        return QStyle::SP_FileDialogNewFolder;
    if (name == QLatin1String("edit"))
        return QStyle::SP_FileIcon;
    if (name == QLatin1String("cancel"))
        return QStyle::SP_DialogCancelButton;
    return QStyle::SP_DialogSaveButton;
}

} // namespace

EditorWindow::EditorWindow(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(title);
    Look::fillScreen(this);
    Look::fillBackground(this, Look::paleBlue());
    setStyleSheet(QStringLiteral("QLineEdit:focus, QListWidget:focus, QComboBox:focus, QPlainTextEdit:focus "
                                 "{ background-color: yellow; }"));

    auto *layout = new QVBoxLayout(this);
    PanelTop = panel(this, QStringLiteral("PanelTop"), title, 24, true);
    PanelTop->setAlignment(Qt::AlignCenter);
    PanelTop->setMinimumHeight(68);
    PanelTop->setStyleSheet(QStringLiteral("QLabel#PanelTop { background-color: #1f3f8f; color: white; }"));
    auto *top = new QHBoxLayout(PanelTop);
    ImageLogo = TitleBar::logo(PanelTop);
    top->addWidget(ImageLogo);
    top->addStretch();
    ImageExit = TitleBar::exitImage(PanelTop);
    top->addWidget(ImageExit);
    connect(ImageExit, &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(PanelTop);

    auto *instruction = new QHBoxLayout;
    instruction->addWidget(panel(this, QStringLiteral("LabelInstruction"),
                                 QStringLiteral("Move the mouse over an image and then left-click the mouse"), 10, false));
    instruction->addStretch();
    PanelAction = panel(this, QStringLiteral("PanelAction"), QStringLiteral("View"), 14, true);
    PanelAction->setMinimumWidth(120);
    PanelAction->setAlignment(Qt::AlignCenter);
    PanelAction->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; }"));
    instruction->addWidget(PanelAction);
    layout->addLayout(instruction);

    auto *middle = new QHBoxLayout;
    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("Content"));
    middle->addWidget(Content, 1);
    m_commands = new QVBoxLayout;
    m_commands->addStretch();
    middle->addLayout(m_commands);
    layout->addLayout(middle, 1);

    PanelMessage = panel(this, QStringLiteral("PanelMessage"), QString(), 12, true);
    PanelMessage->setMinimumHeight(28);
    layout->addWidget(PanelMessage);
    setMouseTracking(true);
}

QToolButton *EditorWindow::AddCommand(const QString &objectName, const QString &hoverText, const QString &iconName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(iconFor(iconName)));
    button->setIconSize(QSize(48, 48));
    button->setFixedSize(72, 64);
    button->setText(hoverText);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus);
    // Each command keeps its place when the mode hides it: after a save, Add never appears
    // where Save was clicked (a second click would start a new entry).
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    SetHoverText(button, hoverText);
    m_commands->insertWidget(m_commands->count() - 1, button);
    return button;
}

void EditorWindow::SetHoverText(QWidget *widget, const QString &text)
{
    widget->installEventFilter(this);
    m_hover.insert(widget, text);
}

void EditorWindow::ShowNamesOnly(QListWidget *list)
{
    list->setItemDelegate(new NameOnlyDelegate(list));
}

void EditorWindow::ShowModeCommands(EditorMode mode)
{
    const bool view = mode == EditorMode::View;
    for (const char *name : {"ButtonPrint", "ButtonAdd", "ButtonEdit"}) {
        if (auto *button = findChild<QToolButton *>(QString::fromLatin1(name)))
            button->setVisible(view);
    }
    for (const char *name : {"ButtonCancel", "ButtonApply"}) {
        if (auto *button = findChild<QToolButton *>(QString::fromLatin1(name)))
            button->setVisible(!view);
    }
}

void EditorWindow::SetModeCaption(EditorMode mode)
{
    PanelAction->setText(ModeCaption(mode));
}

QString EditorWindow::ModeText() const
{
    return PanelAction->text();
}

void EditorWindow::SetExitImageName(const QString &objectName)
{
    ImageExit->setObjectName(objectName);
}

void EditorWindow::MakeUpperCase(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(caret);
        }
    });
}

void EditorWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EditorWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown && m_firstShow) {
        m_shown = true;
        m_firstShow();
    }
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter && m_hover.contains(watched))
        PanelMessage->setText(m_hover.value(watched));
    else if (event->type() == QEvent::Leave && m_hover.contains(watched))
        PanelMessage->clear();
    return QWidget::eventFilter(watched, event);
}
