#pragma once

#include "till/endofday/reportwindow.h"

#include <functional>

// The Z report on screen, shown after the period's sales have moved; Print makes and prints
// the Z receipt again (a new stamp, the same Z number).
class TFormZReadReport : public ReportWindow
{
    Q_OBJECT

public:
    explicit TFormZReadReport(TDMHWS &hws, QWidget *parent = nullptr);

    // What Print does: the Z read's MakeZReadReceipt.
    std::function<void()> printAgain;

    void ButtonPrintClick() override;

    QTableWidget *StringGridZRead = nullptr;  // the frame's grid
};
