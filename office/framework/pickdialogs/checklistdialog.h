#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// What the back office's check-list pick dialogs share: a title panel, a check list of NAME=ID
// lines shown as they stand (every line unticked when filled), an optional "Found:" count,
// "Select All" and "De-Select All", OK and Cancel (Escape). It reads no database: the caller
// fills the list, shows the dialog through Dialogs::exec and reads the ticks after OK. Each
// dialog of the system is a subclass with its own names, captions and colours.
class CheckListDialog : public QDialog
{
    Q_OBJECT

public:
    struct Look
    {
        QString formName;
        QString caption;
        QString titleName;
        QString title;
        QString listName;
        int foundColour = -1;  // -1: no "Found:" bar
        QString selectAllName;
        QString selectNoneName;
        QString okName;
        QString cancelName;
    };

    static constexpr int ItemHeight = 23;

    // The lines, every one unticked.
    void SetItems(const QStringList &lines);
    QStringList Items() const;
    int Count() const;
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // The ticked lines in list order.
    QStringList CheckedItems() const;
    void SelectAll();
    void SelectNone();

    // The window caption and the title panel together.
    void SetTitle(const QString &title);
    // The count beside "Found:" (when the dialog has the bar).
    void SetFound(int count);

protected:
    CheckListDialog(const Look &look, QWidget *parent);

    QLabel *m_title = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_foundCaption = nullptr;
    QLabel *m_found = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_selectNone = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
