#pragma once

#include "office/referencedata/listprint.h"
#include "office/referencedata/parametereditor.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Office {
class TDMDB;
}

// A supplier as the editor shows it: its PARAMETERS row and its three ADDRESSES rows, each a
// map of column name to the text shown in its field.
struct SupplierEntry
{
    QString id;  // empty in Add mode
    QString name;
    QMap<QString, QString> main;      // address, contact, MARKUP, LEADTIME, TERMS (LF lines)
    QMap<QString, QString> agent;     // AGENT_*
    QMap<QString, QString> returns;   // address and contact
};

// The logic of Suppliers: the list, a supplier's pages, the checks and the save of the
// supplier with its name copies and its three address rows in one transaction.
class SuppliersEditor : public ParameterEditor
{
public:
    static const QString MainType;    // "SUPPLIER"
    static const QString AgentType;   // "SUPPLIER AGENT"
    static const QString ReturnType;  // "SUPPLIER RETURN"
    static const QStringList AddressColumns;  // HOUSE_NO_NAME ... WEBSITE
    static const QStringList AgentColumns;

    explicit SuppliersEditor(Office::TDMDB &dm) : ParameterEditor(dm) {}

    QStringList LoadItems();
    // The supplier of a list item's ID, its name as stored (the list shows it changed).
    SupplierEntry ReadSupplier(const QString &id);
    bool ValidateEntry(SupplierEntry &entry);
    // The lead time typed, in days: at most eight digits, nothing else; nothing when refused.
    static constexpr int MaxLeadTime = 99999999;
    static std::optional<int> readLeadTime(const QString &text);
    QString Save(SupplierEntry &entry);
    ListPrint Print();

private:
    QString duplicateRefusal(const SupplierEntry &entry);
    void writeAddress(qint64 supplierId, const QString &type, const QMap<QString, QString> &fields,
                      ReferenceSave::Clashes &clashes);

    // The supplier as ReadSupplier showed it, and its address rows as read, by TYPE.
    SupplierEntry m_loadedEntry;
    QMap<QString, LoadedRow> m_loadedAddresses;
};
