#pragma once

#include "office/framework/pickdialogs/formsizesscales.h"
#include "reports/shell/elevencolumnform.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/marginmix/profitbycategory.h"

class QDateEdit;
class QLabel;

namespace Marginmix {

// Marginmix's print form: the eleven columns, the dates and the six overall figures.
class TForm2 : public ElevenColumnForm
{
public:
    TForm2();
    // The footer values in their order.
    ReportElement *QRLabelProfit = nullptr;
    ReportElement *QRLabelMargin = nullptr;
    ReportElement *QRLabelTotalVATPaid = nullptr;
    ReportElement *QRLabelDiscount = nullptr;
    ReportElement *QRLabelSold = nullptr;
    ReportElement *QRLabelCost = nullptr;
};

// Marginmix, "Profit Sales By Category Report": the sales of all branches and tills per ticked
// category, VAT rate and day, with VAT paid, sales, cost, discount, profit and margin.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    void Image1Click() { ImageExitClick(); }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLabel *PanelProfit = nullptr;
    QLabel *PanelMargin = nullptr;
    QLabel *PanelTotalVATPaid = nullptr;
    QLabel *PanelTotalDiscount = nullptr;
    QLabel *PanelTotalSold = nullptr;
    QLabel *PanelTotalCost = nullptr;
    TFormSizesScales FormSizesScales;
    TForm2 Form2;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    ProfitByCategory report(DbQuery &query);
    QList<QLabel *> panels() const;
    QStringList m_ticked;  // of the pick that started the run
};

} // namespace Marginmix
