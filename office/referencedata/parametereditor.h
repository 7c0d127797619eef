#pragma once

#include "office/referencedata/referencesave.h"

#include <QString>

#include <functional>
#include <optional>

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

    // The steps of one save.
    struct SaveSteps
    {
        QString lockName;                           // the writers of this list take turns
        std::function<QString()> recheck;           // the name check again, inside the transaction
        std::function<void(DbTable &)> setColumns;  // the entry's columns of its PARAMETERS row
        std::function<void(qint64)> afterPost;      // name copies and child rows of the saved ID
    };
    // The saved entry's ID, or empty when nothing was saved (the refusal or error shown).
    QString saveEntry(const QString &entryId, const SaveSteps &steps);

    Office::TDMDB &m_dm;
    EditorMode m_mode = EditorMode::View;

private:
    std::function<void()> m_beforeWrite;
};

// The refusal shown when the row being edited has gone.
extern const QString EntryDeletedMeanwhile;
// The refusal of a name holding "=", which every NAME=ID list would split at the wrong place.
extern const QString NameWithEquals;
