#pragma once

#include "till/endofday/reportgrid.h"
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

    // The report's rows: filled by the Z read, read back for the Z receipt.
    void ShowRows(const ReportRows &rows);
    ReportRows Rows() const;

private:
    QTableWidget *StringGridZRead = nullptr;  // the frame's grid
};
