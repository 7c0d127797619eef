#pragma once

#include "office/referencedata/listprint.h"
#include "office/referencedata/parametereditor.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Office {
class TDMDB;
}

struct DepartmentEntry
{
    QString id;            // empty in Add mode
    QString name;
    QString categoryId;    // the category selected in the category list
    QString categoryName;
    QString vatId;         // the chosen VAT row; empty: none chosen
};

// The logic of Departments: departments under their categories with a VAT row each. Saves as
// the list editors do (one transaction, writers of the list taking turns).
class DepartmentsEditor : public ParameterEditor
{
public:
    explicit DepartmentsEditor(Office::TDMDB &dm) : ParameterEditor(dm) {}

    QStringList LoadCategories();
    QStringList LoadDepartments(const QString &categoryId);
    QStringList LoadVatItems();
    // EXTRA of the department: the ID of its VAT row, as stored.
    QString DepartmentVat(const QString &departmentId);
    // RATE of the VAT row with "0.00"; empty when the row is gone.
    QString VatRate(const QString &vatId);

    // False (message shown) when the entry may not be saved.
    bool ValidateEntry(DepartmentEntry &entry);
    // The saved department's ID; empty when nothing was saved (message shown).
    QString Save(DepartmentEntry &entry);
    ListPrint Print();

private:
    QString duplicateRefusal(const DepartmentEntry &entry);
};
