#pragma once

#include "core/money.h"
#include "office/referencedata/listeditorconfig.h"
#include "office/referencedata/listprint.h"
#include "office/referencedata/parametereditor.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Office {
class TDMDB;
}

// The entry a list editor shows and saves.
struct ListEntry
{
    QString id;     // empty in Add mode and when nothing is shown
    QString name;
    QString code;   // Categories
    bool isDefault = false;
    QString rate;   // the rate field's text
    bool pdq = false;
    bool cashBack = false;
};

// The logic of one list editor program, without a window: the list of the current TYPE, the
// entry shown for an item, the checks and the save in one transaction (the row, the default
// mark, the name copies), and the print. Messages go through Office::DMDB's message boxes.
class ListEditor : public ParameterEditor
{
public:
    enum class Focus { None, Name, Rate };

    ListEditor(ListEditorConfig config, Office::TDMDB &dm);

    const ListEditorConfig &config() const { return m_config; }
    int typeIndex() const { return m_typeIndex; }
    void setTypeIndex(int index) { m_typeIndex = index; }
    const ListEditorConfig::ListType &currentType() const { return m_config.types.at(m_typeIndex); }
    QString listHeader() const;

    // NAME=ID items of the current TYPE in the list's order; empty after a failed query (logged).
    QStringList LoadItems();
    // The entry of a list item's ID with the name and the member fields read from its row (the
    // list shows the name changed).
    ListEntry ReadEntry(const QString &id);

    // The checks before any write, in the order the program makes them (the name is trimmed in
    // place); the field to focus, or None when the entry may be saved.
    Focus ValidateEntry(ListEntry &entry);
    // Checks and saves in the current mode; the ID of the saved row (empty when nothing was
    // saved: the message has been shown, mode and input stay). focus tells the field to focus.
    QString Save(ListEntry &entry, Focus *focus = nullptr);

    ListPrint Print();

    // The largest rate the rate field takes (VAT rates and discounts alike: 100).
    Money highestRate() const;

private:
    QString lockName() const;
    QString duplicateRefusal(const ListEntry &entry);
    // The rate field's checks (Taxbands: asks before an empty rate is saved as 0), and the
    // percentage's of Fixedcuts; each shows its refusal and answers the field to focus.
    Focus validateRate(ListEntry &entry);
    Focus validateDiscount(const QString &percentage);
    // The rate the entry being edited has in the database; 0 for a new entry.
    Money storedRate(const QString &id);
    // Whether the entry's rate is still the one the window loaded for it.
    bool rateAsLoaded(const ListEntry &entry) const;
    void setColumns(const ListEntry &entry, RowWrite &write);
    void afterPost(const ListEntry &entry, qint64 id);

    ListEntry m_loadedEntry;  // the entry as ReadEntry showed it

    ListEditorConfig m_config;
    int m_typeIndex = 0;
};
