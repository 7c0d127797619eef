#pragma once

#include "common/forms/keypreview.h"
#include "till/foundation/xzswitches.h"

#include <QPoint>
#include <QString>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QListWidget;

// The X/Z section switches window: the six groups of the X read as a touch check list. A tap
// on a group's row toggles it and writes all six switches to XZConfig.ini at once; there is no
// Cancel, what is ticked is saved.
class TFormConfig : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TFormConfig(QWidget *parent = nullptr);

    // Keeps the folder holding XZConfig.ini (the till's work folder), then shows the window
    // modally; the switches are read as it shows.
    void Execute(const QString &folder);

    void LoadSettings();
    // Writes the six switches; a file that cannot be written is shown with its error.
    void SaveSettings();
    // The check marks become the switches, which are saved.
    void CheckListBoxXZReportsClick();
    // A left-button release on an item's row toggles that item; elsewhere nothing happens.
    void CheckListBoxXZReportsMouseUp(Qt::MouseButton button, const QPoint &point);
    void ButtonCloseClick();

    QString Folder;
    XZSwitches Switches;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool FormKeyDown(QKeyEvent *event) override { return IgnoreEscape(event); }

private:
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QListWidget *CheckListBoxXZReports = nullptr;

    void showSwitches();
};
