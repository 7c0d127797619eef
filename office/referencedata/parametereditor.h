#pragma once

#include "office/referencedata/referencesave.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class DbFields;
class DbTable;

namespace Office {
class TDMDB;
}

// What the logic of every editor of PARAMETERS entries shares (the list editors, Departments,
// Suppliers): the mode, the check that a name is free, and the save of one entry as one
// transaction with that check repeated inside it.
class ParameterEditor
{
public:
    EditorMode mode() const { return m_mode; }
    void setMode(EditorMode mode) { m_mode = mode; }

    // Runs after the checks, just before the save's transaction (tests: what another user does
    // at that moment).
    void setBeforeWrite(std::function<void()> action) { m_beforeWrite = std::move(action); }

    // The entry's PARAMETERS row as the window shows it now (when the window does not read the
    // entry through this editor): an Edit save compares the stored row with it and writes
    // only what the user changed since.
    void rememberEntry(const QString &id);

protected:
    explicit ParameterEditor(Office::TDMDB &dm) : m_dm(dm) {}
    ~ParameterEditor() = default;

    // refusal when another entry of the type (under the parent, when given) has the name
    // exactly; empty when the name is free. The entry being edited does not count.
    QString nameTaken(const QString &type, const QString &name, const QString &entryId, const QString &refusal,
                      std::optional<qint64> parentId = std::nullopt);

    // Whether the name holds "=" and is new: added, or changed from the stored one. A name
    // stored with "=" (older data) is kept as it is when its entry is saved unchanged.
    bool newNameWithEquals(const QString &entryId, const QString &name);

    // The entry's row as read into the window (a query on PARAMETERS).
    void rememberLoaded(const QString &id, const DbFields &row);
    const LoadedRow &loaded() const { return m_loaded; }
    // The captions of PARAMETERS and ADDRESSES columns as the user is told of them.
    static const QMap<QString, QString> &parameterCaptions();

    // The steps of one save.
    struct SaveSteps
    {
        QString lockName;                            // the writers of this list take turns
        std::function<QString()> recheck;            // the name check again, inside the transaction
        std::function<void(RowWrite &)> setColumns;  // the entry's columns of its PARAMETERS row
        // Name copies and child rows of the saved ID; loaded child rows another user changed
        // meanwhile go to the clashes.
        std::function<void(qint64, ReferenceSave::Clashes &)> afterPost;
    };
    // The saved entry's ID, or empty when nothing was saved (the refusal or error shown). In
    // Edit mode only the columns the user changed since the entry was remembered are written;
    // a column another user changed meanwhile that this save changes too is told and the user
    // asked whether to keep theirs (ReferenceSave::runLoaded).
    QString saveEntry(const QString &entryId, const SaveSteps &steps);

    Office::TDMDB &m_dm;
    EditorMode m_mode = EditorMode::View;

private:
    std::function<void()> m_beforeWrite;
    LoadedRow m_loaded;
    QString m_loadedId;  // the entry m_loaded is of
};

// The refusal shown when the row being edited has gone.
extern const QString EntryDeletedMeanwhile;
// The refusal of a name holding "=", which every NAME=ID list would split at the wrong place.
extern const QString NameWithEquals;
