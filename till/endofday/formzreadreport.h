#pragma once

#include "common/forms/keypreview.h"

#include <functional>

class QAbstractButton;
class QLabel;
class QTableWidget;
class TDMHWS;

// The Z report on screen, shown after the period's sales have moved; Print makes and prints
// the Z receipt again (a new stamp, the same Z number).
class TFormZReadReport : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TFormZReadReport(TDMHWS &hws, QWidget *parent = nullptr);

    // What Print does: the Z read's MakeZReadReceipt.
    std::function<void()> printAgain;

    void ButtonPrintClick();
    void ButtonUpClick();
    void ButtonDownClick();
    void ButtonCloseClick();

    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QTableWidget *StringGridZRead = nullptr;
    QAbstractButton *ButtonPrint = nullptr;
    QAbstractButton *ButtonUp = nullptr;
    QAbstractButton *ButtonDown = nullptr;

protected:
    bool FormKeyDown(QKeyEvent *event) override { return IgnoreEscape(event); }

private:
    TDMHWS &m_hws;
};
