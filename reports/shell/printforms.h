#pragma once

#include "platform/report/bandedreport.h"
#include "reports/shell/reportgrid.h"

#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

// The two print-form skeletons of the report programs, over the banded report engine. Both read
// the main form's result grid (never a copy, never changed), the report title, the images folder
// and the use-images setting, fill the page header in their before-print step and deliver one
// grid row per detail line in their need-data step. A program's print form lays out its bands
// in its constructor and maps grid columns to its detail labels.

// Cuts the label's text to its width, ending it with "…", where it would run into the next
// label (a long branch name in a narrow column).
void FitLabelText(ReportElement *label);

// A label's text of a name between words and figures that must print whole ("Tenders Report - ",
// a branch name, " Till 3"): only the name is cut, ending in "…", so that the whole fits the label.
QString FitKeepingFigures(const ReportElement *label, const QString &head, const QString &name, const QString &tail);

// Bold alone when bold, no style at all otherwise.
void SetLabelBold(ReportElement *label, bool bold);

// Hides the image; when pictures are on and <images folder>/Logo.jpg loads, shows it. A
// missing or unreadable picture leaves the image hidden and is not reported.
void LoadReportLogo(ReportElement *image, const QString &imagesFolder, bool useImages);

// A label of a print form: Arial (the forms' one font, or the family given) in points, plain
// or bold. A one-line text wider than the label is cut at its width, ending in "…".
ReportElement *AddPrintLabel(ReportBand &band, const QRectF &rectMm, double points, bool bold = false,
                             const QString &text = QString(), Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop,
                             const QString &family = QStringLiteral("Arial"));

// The footer line of the stock reports' print forms at the given height within the band: the
// print date and time at the left, a centred label for the report title (returned; the form
// fills it) and the page number at the right.
ReportElement *AddPrintFooterLine(ReportBand &footer, double topMm, double widthMm);

// What both skeletons share: the hand-off fields and the detail labels.
class PrintForm : public BandedReport
{
public:
    PrintForm();

    // Hand-off by the print handler.
    const ReportGrid *Grid = nullptr;
    QString ImagesFolder;
    bool UseImages = false;
    int RowCounter = 0;

    // Labels the skeleton fills: the title, the logo, and one detail label per printed column.
    ReportElement *QRLabelTitle = nullptr;
    ReportElement *QRImage1 = nullptr;
    QHash<int, ReportElement *> DetailLabels;

    // Opens the preview (through the modal-dialog seam).
    int Preview(QWidget *parent = nullptr) { return preview(parent); }

protected:
    int gridRowCount() const { return Grid ? Grid->rowCount() : 0; }
    // Copies the row's cells into the detail labels; a left-aligned text may take the room of the
    // empty cells right of it ("OVERALL TOTALS:" over an empty date), and is cut only beyond.
    void copyRow(int row);
    virtual void BeforePrint() = 0;
    virtual bool NeedData() = 0;

private:
    void spreadIntoEmptyCells();
    QHash<ReportElement *, QRectF> m_cellRects;  // each detail label as the form placed it
    QList<ReportElement *> m_cellsByPlace;       // left to right
};

// The print hand-off of a run: the grid, the title, the images folder and the logo setting
// (the program adds its own texts and opens the preview).
void HandOverRun(PrintForm &form, const ReportGrid *grid, const QString &title);

// The ReportForm skeleton (a print form class of its own, `TQuickReport1` in a program): the
// counter starts at 0, so the detail lines are grid rows 1 to the last (the empty last row too).
class ReportForm : public PrintForm
{
public:
    QString BranchText;
    // Present where the program shows them; the date and time is a print-time element, set
    // when the pages are laid out.
    ReportElement *QRLabelDateTime = nullptr;
    ReportElement *QRLabelBranchName = nullptr;
    QList<ReportElement *> HeaderLabels;  // one per printed column, from grid row 0

protected:
    void BeforePrint() override;
    bool NeedData() override;
};

// The Report1Form skeleton (a plain form holding the report component `QuickRep1`): the
// counter starts at -1 (0 in a few programs), so the first detail line is the header row.
// Programs that print bold rows override FillDetail and call SetLabelBold.
class Report1Form : public PrintForm
{
public:
    explicit Report1Form(int counterStart = -1) : m_counterStart(counterStart) {}

    BandedReport &QuickRep1 = *this;

protected:
    void BeforePrint() override;
    bool NeedData() override;
    // Fills the detail labels from the grid row (plain copy unless overridden).
    virtual void FillDetail(int row) { copyRow(row); }

private:
    int m_counterStart;
};

// The life cycle of a print form made when printing: created, filled by the program, previewed
// and freed, also when filling failed. An error while filling or laying out is logged and shown
// (it is not swallowed), and no preview is shown.
template <class Form>
bool PrintWithNewForm(const std::function<void(Form &)> &fill, QWidget *parent = nullptr);

// The error report of PrintWithNewForm: logs and shows the text through the data module.
void ReportPrintFailure(const QString &message);

template <class Form>
bool PrintWithNewForm(const std::function<void(Form &)> &fill, QWidget *parent)
{
    try {
        auto form = std::make_unique<Form>();
        fill(*form);
        form->Preview(parent);
        return true;
    } catch (const std::exception &error) {
        ReportPrintFailure(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportPrintFailure(QStringLiteral("unknown error"));
    }
    return false;
}
