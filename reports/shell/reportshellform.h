#pragma once

#include "platform/db/dbparams.h"
#include "reports/shell/reportgrid.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <stdexcept>

class DbQuery;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class TWaitClass;

// A query of a report run that failed; the run handler ends the run and shows the message.
class ReportQueryError : public std::runtime_error
{
public:
    explicit ReportQueryError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Runs one statement with its bound values, leaving the rows on the query; throws
// ReportQueryError when it fails.
using ReportQueryRunner = std::function<void(const QString &sql, const DbParams &params, DbQuery &query)>;

// How the branch combo is filled: the five forms of the branch query the report programs use
// (they read the same two columns and behave alike).
enum class BranchQuery { Dayclose, Grossview, Heapwatch, Vendorscore, Drawercheck };
QString branchQuerySql(BranchQuery variant);

// Fills the combo with one NAME=ID item per branch in name order, no item selected. With no
// branch (and the message asked for) shows "There is no Branches!" and ends the program; false
// then.
bool LoadBranchCombo(QComboBox *combo, BranchQuery variant, bool messageWhenEmpty = true);

// The shell's reference drawing of a grid cell: the cell's colour, the text one pixel right of
// and below the corner; row 0 white with black bold text of size 8, other rows light blue in the
// grid's font (Verdana, 9 pixels).
void DrawReferenceCell(QPainter *painter, const QRect &rect, int row, const QString &text, const QFont &gridFont);

// How a report draws one cell: the fill, the text colour, bold, a point size of its own (0: the
// grid's font) and the alignment. Left-aligned text stands one pixel right of and below the
// corner; right-aligned text is vertically centred on one line, 2 pixels inside the right edge.
struct CellLook
{
    QColor background = Qt::white;
    QColor pen = Qt::black;
    bool bold = false;
    int pointSize = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};
void DrawCellLook(QPainter *painter, const QRect &rect, const QString &text, const CellLook &look, const QFont &gridFont);

// The grid's own drawing, for the reports without a drawing handler of their own: the fixed
// header row in the button colour, the other rows white, black text in the grid's font.
void DrawDefaultGridCell(QPainter *painter, const QRect &rect, int row, const QString &text, const QWidget &grid);

// The header row's look of the reports: white, black bold text of size 8.
CellLook HeaderRowLook();
// A number cell coloured by its sign: below zero white on red, zero black on yellow, above
// zero black on white (the listings).
CellLook SignLook(double value);

// The result grid on screen: the model's column widths, no headers of its own (row 0 is the
// header row), row select; cells drawn by the form's drawing handler.
class ReportGridView : public QTableView
{
    Q_OBJECT

public:
    using CellPainter = std::function<void(QPainter *, const QRect &, int column, int row, const QString &text)>;

    explicit ReportGridView(ReportGrid *grid, QWidget *parent = nullptr);
    void setCellPainter(CellPainter painter);

private:
    class Delegate;
    Delegate *m_delegate;
};

// A radio group with a caption ("Order By:"): its items top to bottom, ItemIndex the checked one.
class ReportRadioGroup : public QWidget
{
    Q_OBJECT

public:
    ReportRadioGroup(const QString &caption, const QStringList &items, int itemIndex, QWidget *parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);

signals:
    // The user chose an item.
    void ItemChosen(int index);

private:
    QButtonGroup *m_buttons;
};

// The main form every report program is built on: title, logo and exit at the top, the hover
// message line, the selection panel with the run button and print images, the result grid and
// the bottom totals. A program adds its selection controls and gives its variation points:
//
//   InitReportGrid   empties the grid, sets headers and widths (and resets the bottom totals)
//   ValidateSelection  the checks in order, each failure shown with Office::DMDB->ShowMsg
//   BuildReport      runs the queries (RunReportQuery) and fills the grid; false = no rows
//   StorePrintTexts  keeps what the print form shows
//   LoadSelections   the loaders after the user check (branch combo, grid initialiser ...)
//   PrintReport      hands the grid to the print form
//
// The run pattern, the print hand-off, hover, exit and Escape are the shell's. All of it runs
// on the program's data module DMDB.
// The date check of the report programs: false, with the message shown, when the start lies
// after the end (equal dates run).
bool CheckDateRange(const QDate &start, const QDate &end,
                    const QString &message = QStringLiteral("The Start Date must be less than the End Date!"));

class ReportShellForm : public QWidget
{
    Q_OBJECT

public:
    explicit ReportShellForm(const QString &title, const QString &runButtonName = QStringLiteral("SpeedButton2"),
                             QWidget *parent = nullptr);
    ~ReportShellForm() override;

    // When first shown: connect and check the user (a failure ends the program), then the loaders.
    void FormShow();
    // The run handler: checks, then the run with the busy window; a failed query ends the run
    // with the grid hidden and the database's error shown.
    void RunReport();
    // The print handler: the not-run message before a successful run, else PrintReport.
    void PrintClick();
    void ButtonPrintMouseMove();
    void Panel1MouseMove();
    void ImageExitClick() { close(); }

    // The grid is shown only after a successful run: the report-has-been-run state.
    bool ReportHasRun() const;
    // Back to the not-run state: the grid hidden and emptied, so no print shows a result
    // under selections it was not run for.
    void ClearReport();
    QString Title() const;

    ReportGrid *Grid = nullptr;
    ReportGridView *StringGrid1 = nullptr;
    QLabel *PanelTop = nullptr;
    QLabel *ImageLogo = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *PanelMessage = nullptr;
    QWidget *Panel1 = nullptr;
    // The selections of Panel1, scrolling sideways on a screen narrower than they are.
    QScrollArea *SelectionArea = nullptr;
    QToolButton *RunButton = nullptr;
    QStackedWidget *PrintImages = nullptr;
    QLabel *ButtonPrint = nullptr;
    QToolButton *ButtonPrintOn = nullptr;
    QWidget *Panel2 = nullptr;
    // The totals of Panel2, scrolling sideways on a screen narrower than they are.
    QScrollArea *TotalsArea = nullptr;

    // Runs a statement of the report on the data module's query (DBQueryRemote1 for the main
    // query); throws ReportQueryError when it fails (already logged by the data module).
    static void RunReportQuery(const QString &sql, const DbParams &params, DbQuery &query);
    static ReportQueryRunner QueryRunner();

    // A bottom total: a caption panel and a light blue value panel in Panel2; the value panel
    // is returned (a program resets it in InitReportGrid and fills it after the run).
    QLabel *AddTotalPanel(const QString &name, const QString &caption, int width = 120);

    // Defaults of the date pickers: Monday of the current week, today.
    static QDate FirstDayOfWeek(const QDate &day);

protected:
    virtual void InitReportGrid() = 0;
    // May ask the user (a pick dialog) and read the database; a ReportQueryError thrown here
    // takes the failed-run path like one thrown while building.
    virtual bool ValidateSelection() { return true; }
    virtual bool BuildReport() = 0;
    virtual void StorePrintTexts() {}
    virtual void LoadSelections() {}
    virtual void PrintReport() = 0;
    virtual QString NotRunMessage() const { return QStringLiteral("Please Run Report first!"); }
    virtual QString EmptyResultMessage() const { return QString(); }
    // The busy window's text while the report is built.
    virtual QString BusyMessage() const { return QStringLiteral("Please wait..."); }
    // Changes the busy window's text while BuildReport runs (a report naming its step).
    void ShowProgress(const QString &text);
    // The drawing handler of the grid (default: the reference drawing).
    virtual void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text);


    // Selection controls, added left to right into Panel1 before the run button.
    QDateEdit *AddDatePicker(const QString &name, const QString &caption, const QDate &date);
    // A NAME=ID combo shows the names only; without namesOnly it shows the items as they stand.
    QComboBox *AddCombo(const QString &name, const QString &caption, int width = 200, bool namesOnly = true);
    // A flat "Clear" button under the combo that empties its selection (item index -1).
    QToolButton *AddClearButton(const QString &name, QComboBox *combo);
    ReportRadioGroup *AddRadioGroup(const QString &name, const QString &caption, const QStringList &items,
                                    int itemIndex = 0);
    void AddSelection(QWidget *widget);

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *m_selection = nullptr;
    QHBoxLayout *m_totals = nullptr;
    bool m_shown = false;
    TWaitClass *m_wait = nullptr;  // while a run builds
    bool m_switchingPrintImage = false;
};
