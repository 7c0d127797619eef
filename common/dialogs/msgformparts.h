#pragma once

#include <QString>

class QDialog;
class QLabel;
class QTextEdit;
class QWidget;

// The frame the message and confirmation boxes share: a borderless box with a 1-pixel black
// frame, a pale-blue title panel, the read-only centred text in the middle and a pale-blue
// button panel at the bottom.
struct MsgFormParts
{
    QLabel *title = nullptr;
    QTextEdit *memo = nullptr;
    QWidget *bottom = nullptr;
};

MsgFormParts buildMsgForm(QDialog *form, const QString &title, int clientWidth, int clientHeight,
                          int bottomHeight);

// Replaces the memo's text; each line break of the text starts a new centred line.
void setMemoText(QTextEdit *memo, const QString &text);
