#pragma once

#include <QString>

class QColor;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QToolButton;
class QWidget;

// Helpers the back-office forms share. Pick lists, combo boxes and check lists hold items of
// the form NAME=ID: the name is shown and the ID kept. The name part is the text before the
// first "=", the value part the text after it; an item without "=" has neither.
// "Selected" is the list's current item; with none, the helpers give an empty text.

QString ListSelectedValue(const QListWidget *list);
QString ListSelectedName(const QListWidget *list);
QString ComboSelectedValue(const QComboBox *combo);
QString ComboSelectedName(const QComboBox *combo);

// The index of the first item whose name part equals name exactly, or -1. Walks the items from
// the first, making each the current item while it compares; the caller then sets the current
// item to the result.
int IndexOfListName(QListWidget *list, const QString &name);

// Whether the cell lies inside one of the grid's selected rectangles.
bool CellInSelection(const QTableWidget *grid, int column, int row);

// Whether the text is a number in the locale's format (no thousands separators); false for an
// empty text.
bool CellIsNumber(const QString &text);

// The text without its leading blanks; tabs and trailing blanks stay.
QString TrimLeadingSpaces(const QString &text);

// The change handler of an edit that takes a decimal number: while the text is shorter than the
// edit's length limit (or also at the limit, for the edits that ask for it), every character
// but digits and the first "." is removed, a second "." brings up the message, and the caret
// stays where it was in the remaining text. The edit's undo history is cleared when the text is
// put back.
void FilterDecimalEdit(QLineEdit *edit, const QString &message, bool alsoAtLimit = false);

// A command of a back-office program's toolbar: a flat button with a standard icon of
// iconSide pixels and its word under it. It takes no focus (the field being typed into keeps
// it); the word is also its "hint" property, which the form's hover line shows, and the form
// watches it through its own event filter.
QToolButton *ToolbarButton(QWidget *form, const QString &name, const QString &hint, int standardIcon, int iconSide,
                           int minimumWidth);

// What is typed into the edit turns into capitals (codes and the names they are matched with
// are stored in capitals).
void TypeInCapitals(QLineEdit *edit);
