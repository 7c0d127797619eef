#pragma once

#include "common/forms/keypreview.h"

class QAbstractButton;
class QLabel;
class QTableWidget;
class TDMHWS;

// The frame the X read and the Z report share: a white title panel with Close, the report
// grid on a white sheet with rounded corners, Print at the top right, Up and Down at the
// bottom. Up and Down page the grid; Close closes; Print is the window's own.
class ReportWindow : public KeyPreviewDialog
{
    Q_OBJECT

public:
    ReportWindow(TDMHWS &hws, const QString &caption, const QString &gridName, int gridHeight, QWidget *parent);

    virtual void ButtonPrintClick() = 0;
    void ButtonUpClick();
    void ButtonDownClick();
    void ButtonCloseClick();

protected:
    bool FormKeyDown(QKeyEvent *event) override { return IgnoreEscape(event); }

    TDMHWS &m_hws;
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QTableWidget *Grid = nullptr;
    QAbstractButton *ButtonPrint = nullptr;
    QAbstractButton *ButtonUp = nullptr;
    QAbstractButton *ButtonDown = nullptr;
};
