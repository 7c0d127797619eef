#pragma once

#include "office/framework/pickdialogs/formsizesscales.h"
#include "reports/sales/crewtrend/staffmonths.h"
#include "reports/sales/listings/listingparts.h"
#include "reports/shell/reportshellform.h"

namespace Crewtrend {

// Crewtrend's print form: the title, the ten captions of grid row 0, the staff rows and the
// "TOTALS:" row.
class TQuickReport1 : public GridPrintForm
{
public:
    TQuickReport1();
};

// Crewtrend, the staff six-month sales report: the picked staff's sales this month so far and
// in each of the five months before, with their totals.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    CellLook LookOf(int row) const;

    TFormSizesScales FormSizesScales;
    TQuickReport1 QuickReport1;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    QString BusyMessage() const override { return QString(); }
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    StaffMonths months();
    QList<int> m_staff;  // of the pick that started the run
};

} // namespace Crewtrend
