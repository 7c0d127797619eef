#pragma once

#include "office/framework/loadedrow.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

class DbTable;
class RowWrite;

namespace Office {
class TDMDB;
}

// The modes of the reference-data editors, shown in their mode panel.
enum class EditorMode { View, Add, Edit };
QString ModeCaption(EditorMode mode);  // "View", "Add", "Edit"

// One save of a reference editor as one transaction: the row, its name copies and its child
// rows all or nothing. Writers of one list take turns (DbSession::lockWriters), so a check
// repeated inside the transaction still holds at the write.
//
// write() runs inside the transaction on Office::DMDB's session and returns an empty text when done,
// or a refusal (a name taken meanwhile, a row deleted by another user) which rolls everything
// back and is shown after the transaction has ended, so no message waits while the list is
// locked. A database error rolls back too; it is logged and its text shown. Rows posted through
// DBTableRemote1 reach the log only once the transaction has committed.
class ReferenceSave
{
public:
    enum class Outcome { Saved, Refused, Failed };
    static Outcome run(Office::TDMDB &dm, const QString &lockName, const std::function<QString()> &write);

    // The refusal of a write whose caller tells the user itself (a change saved meanwhile):
    // rolled back like any refusal, but run() shows nothing.
    static const QString Untold;

    // The columns of loaded rows that another user changed meanwhile and this save changes
    // too, each with the loaded row it belongs to.
    using Clashes = QList<QPair<LoadedRow *, QList<ColumnChange>>>;
    // A save of rows a window loaded: write() fills clashes (and returns Untold) when another
    // user changed what it writes since the window loaded it. The user is then told what and
    // asked whether to keep their own values: if so the stored values are accepted and the
    // save runs again; if not nothing is saved (Refused), the window keeps its input and
    // Cancel shows the stored record. record names it in the question ("The company details").
    static Outcome runLoaded(Office::TDMDB &dm, const QString &lockName, const QString &record,
                             const std::function<QString(Clashes &clashes)> &write,
                             const QMap<QString, QString> &captions = {});
    // Puts the values the write sets that the user changed since loading into the table's row
    // (see RowWrite); clashes go to clashes. Posts when anything was changed.
    static void writeLoaded(DbTable &table, LoadedRow &loaded, const std::function<void(RowWrite &)> &set, Clashes &clashes);

    // Opens the PARAMETERS row a save writes, inside write(): a new row in Add mode, the row
    // of `id` otherwise. False when that row was deleted meanwhile.
    static bool openParametersRow(Office::TDMDB &dm, EditorMode mode, qint64 id);
};

// A number as the "0.00" pattern shows it (halves away from zero).
QString FormatRate(double value);
// A stored number in its shortest form: 17.5, 50, 2.4.
QString ShortestNumber(const QString &storedText);

// Memo text between a text box (LF) and the database (CR LF).
QString MemoToStored(const QString &text);
QString MemoFromStored(const QString &text);
