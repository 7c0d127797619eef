#pragma once

#include "common/forms/keypreview.h"
#include <QStringList>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QListWidget;
class TDMHWS;

// The till's touch list picker. Callers fill Items() with NAME=ID lines (shown whole) and read
// back the chosen line's name or ID. Up and Down page by nine lines.
class TFormSimpleList : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TFormSimpleList(TDMHWS &hws, QWidget *parent = nullptr);

    void SetTitle(const QString &text);
    void ShowMinus(bool show);
    // The lines to offer; filled by the caller before Execute.
    QStringList &Items() { return m_items; }
    // Shows the list modally with its first line selected; true when closed by ButtonYes.
    bool Execute();

    QString GetSelectedValue() const;  // after the first "="
    // Before the first "=": the name as shown. A name to store is read again by the value (the ID).
    QString GetSelectedName() const;
    QString GetSelectedText() const;   // the whole line

    void ButtonUpClick();
    void ButtonDownClick();
    void ButtonYesClick();
    void ButtonNoClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Only the form's own keys close it; Escape does not.
    bool FormKeyDown(QKeyEvent *event) override { return IgnoreEscape(event); }

private:
    QWidget *Panel1 = nullptr;
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QLabel *PanelMinus = nullptr;
    QListWidget *ListBoxS = nullptr;
    QAbstractButton *ButtonUp = nullptr;
    QAbstractButton *ButtonDown = nullptr;
    QAbstractButton *ButtonYes = nullptr;
    QAbstractButton *ButtonNo = nullptr;

    void selectRow(int row);

    TDMHWS &m_hws;
    QStringList m_items;
};
