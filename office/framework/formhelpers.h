#pragma once

#include <QString>

class QColor;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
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

// An edit a number, a price or a code is typed into. It keeps every character as typed: no
// key filter, no validator and no length limit, so what the reader of the field is given is
// what the user typed, and the reader refuses it with its own message (a field that cut or
// filtered the text would save "-5" as 5, "1,5" as 15, "100000" as 10000). It is wide enough
// to show a value of `characters` characters, the longest one its reader takes.
void NumberField(QLineEdit *edit, int characters);

// A text field whose column holds at most `limit` characters. Nothing typed or pasted is cut
// off (a name cut to its limit can become another entry's name): the limit is kept on the field
// and TextTooLong reads it before a save. `caption` names the field in the refusal.
void TextLimit(QLineEdit *edit, int limit, const QString &caption);
// A text of several lines that is saved (terms, receipt lines, comments): its line breaks are
// its own, every other control character is refused by TextTooLong, as in a TextLimit field.
void MemoText(QPlainTextEdit *memo, const QString &caption);
// The check of a form's texts before a save: the refusal of the first TextLimit field whose text
// is longer than its column ("The Name may have at most 30 characters; 31 were typed.") or that
// holds a control character ("The Name may not hold control characters: code 27 at character
// 5."), or of the first MemoText holding one other than a line break. A control character is
// never stored: the till would send it to its printer or display as a command. The field is
// given the focus, and also given back through `field` when asked for; empty when every text
// may be saved.
QString TextTooLong(QWidget *form, QWidget **field = nullptr);

// A command of a back-office program's toolbar: a flat button with a standard icon of
// iconSide pixels and its word under it. It takes no focus (the field being typed into keeps
// it); the word is also its "hint" property, which the form's hover line shows, and the form
// watches it through its own event filter.
QToolButton *ToolbarButton(QWidget *form, const QString &name, const QString &hint, int standardIcon, int iconSide,
                           int minimumWidth);

// What is typed into the edit turns into capitals (codes and the names they are matched with
// are stored in capitals).
void TypeInCapitals(QLineEdit *edit);
