#pragma once

#include "reports/sales/clockview/hourlysales.h"
#include "reports/sales/listings/listingparts.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QLabel;

namespace Clockview {

// Clockview's print form: the title, "DATE RANGE:" with the week and "STAFF:" with the staff
// entry, the nine captions of grid row 0 and the hour rows and the TOTALS row, each cell framed
// on its left.
class TQuickReport1 : public GridPrintForm
{
public:
    TQuickReport1();

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
    ReportElement *QRLabelStaff = nullptr;
};

// Clockview, the hourly sales report: one ISO week's quantity or value sold, hour by hour and
// day by day, of all staff or one cashier.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    // A week or a year chosen: the week's Monday and Sunday into the date panels.
    void ComboBoxWeekNoSelect();
    // A year chosen: its weeks listed, the week number kept where the year has it.
    void ComboBoxYearSelect();

    // The Monday of the chosen week, none while no valid week is chosen.
    std::optional<QDate> Week() const { return m_monday; }
    CellLook LookOf(int column, int row) const;

    QComboBox *ComboBoxWeekNo = nullptr;
    QComboBox *ComboBoxYear = nullptr;
    QLabel *PanelStartDate = nullptr;
    QLabel *PanelEndDate = nullptr;
    QComboBox *ComboBoxStaff = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;
    QLabel *PanelStaff = nullptr;
    TQuickReport1 QuickReport1;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    HourlySales sales();
    QLabel *datePanel(const QString &name, const QString &caption);
    std::optional<QDate> m_monday;
};

} // namespace Clockview
