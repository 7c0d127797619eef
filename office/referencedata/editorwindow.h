#pragma once

#include "office/referencedata/referencesave.h"

#include <QMap>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QVBoxLayout;

// The window every reference-data editor shares: maximised and borderless, a title panel with
// the company logo on its left and the exit image on its right, the instruction line beside the
// mode panel PanelAction, the editor's own content, a column of command images on the right
// whose names show in the message line PanelMessage while the mouse is over them, and Escape
// closing the program. An edit box or list is yellow while it has the focus.
class EditorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit EditorWindow(const QString &title, QWidget *parent = nullptr);

    // A command image at the foot of the column; hover names it in the message line.
    QToolButton *AddCommand(const QString &objectName, const QString &hoverText, const QString &iconName);
    // The text the message line shows while the mouse is over the widget.
    void SetHoverText(QWidget *widget, const QString &text);
    // A list of NAME=ID items shows each item's name only.
    static void ShowNamesOnly(QListWidget *list);
    // View: Print, Add and Edit shown, Save and Cancel hidden; Add and Edit the reverse.
    void ShowModeCommands(EditorMode mode);
    void SetModeCaption(EditorMode mode);
    QString ModeText() const;

    // Gives the exit image its program's object name.
    void SetExitImageName(const QString &objectName);
    // Turns what is typed into upper case.
    static void MakeUpperCase(QLineEdit *edit);
    // Runs the first-show steps once, when the window is first shown.
    void setFirstShow(std::function<void()> steps) { m_firstShow = std::move(steps); }

    QLabel *PanelTop = nullptr;
    QLabel *ImageLogo = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *PanelAction = nullptr;
    QLabel *PanelMessage = nullptr;
    QWidget *Content = nullptr;  // the editor's own area

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_commands = nullptr;
    QMap<QObject *, QString> m_hover;
    std::function<void()> m_firstShow;
    bool m_shown = false;
};
