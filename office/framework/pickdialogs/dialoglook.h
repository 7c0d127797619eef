#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

// The look the back-office pick and result dialogs share: a coloured dialog without border
// icons, a white title panel, framed value panels, OK and Cancel buttons (Escape cancels) and
// result grids that select whole rows.
namespace DialogLook {

// Colours of the forms, as old-platform colour numbers (see vclColour).
constexpr int FixedBlue = 15978946;   // fixed rows and columns of the grids
constexpr int LightGreen = 8454016;
constexpr int PaleCyan = 16709609;
constexpr int BrightGreen = 65408;
constexpr int HighlightBlue = 15780518;

void dialogFrame(QDialog *dialog, const QString &objectName, const QString &caption, int background);
void fill(QWidget *widget, int colour);
QLabel *titlePanel(QWidget *parent, const QString &objectName, const QString &text);
// A label framed as a panel, centred text, on the colour given.
QLabel *panel(QWidget *parent, const QString &objectName, const QString &text, int colour);
QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption);
// OK: accepts the dialog (and is the default button when asked); Cancel rejects it.
QPushButton *okButton(QDialog *dialog, const QString &objectName, bool isDefault);
QPushButton *cancelButton(QDialog *dialog, const QString &objectName, const QString &caption = QStringLiteral("Cancel"));
// A read-only grid: whole-row selection, grid lines, no row header, the header row in the
// fixed colour with bold text.
void resultsGrid(QTableView *grid, const QString &objectName, int defaultColumnWidth, int rowHeight);
void setHeaderColour(QTableView *grid, int colour, int pointSize);

} // namespace DialogLook
