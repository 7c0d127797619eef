#include "office/referencedata/departmentseditor.h"

#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/storednames.h"
#include "office/referencedata/listeditor.h"
#include "platform/db/dbquery.h"

namespace {

const QString Department = QStringLiteral("DEPARTMENT");

QStringList items(Office::TDMDB &dm, const QString &sql, const DbParams &params)
{
    QStringList list;
    DbQuery &query = dm.DBQueryRemote1;
    if (!dm.RunQuery(sql, params, query))
        return list;
    for (; !query.eof(); query.next())
        list.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
    return list;
}

bool isId(const QString &text)
{
    bool number = false;
    text.toLongLong(&number);
    return number;
}

} // namespace

QStringList DepartmentsEditor::LoadCategories()
{
    return items(m_dm, QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
                 {{QStringLiteral("TYPE"), QStringLiteral("CATEGORY")}});
}

QStringList DepartmentsEditor::LoadDepartments(const QString &categoryId)
{
    return items(m_dm,
                 QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE AND PARENT_ID = :PARENT ORDER BY NAME, ID"),
                 {{QStringLiteral("TYPE"), Department}, {QStringLiteral("PARENT"), categoryId.toLongLong()}});
}

QStringList DepartmentsEditor::LoadVatItems()
{
    return items(m_dm, QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
                 {{QStringLiteral("TYPE"), QStringLiteral("VAT")}});
}

QString DepartmentsEditor::DepartmentVat(const QString &departmentId)
{
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT EXTRA FROM PARAMETERS WHERE ID = :ID"),
                       {{QStringLiteral("ID"), departmentId.toLongLong()}}, query)
        || query.eof())
        return QString();
    return query.text(QStringLiteral("EXTRA"));
}

QString DepartmentsEditor::VatRate(const QString &vatId)
{
    if (!isId(vatId))
        return QString();
    DbQuery &query = m_dm.DBQueryRemote2;
    if (!m_dm.RunQuery(QStringLiteral("SELECT RATE FROM PARAMETERS WHERE ID = :ID"), {{QStringLiteral("ID"), vatId.toLongLong()}},
                       query)
        || query.eof())
        return QString();
    return FormatRate(query.number(QStringLiteral("RATE")));
}

bool DepartmentsEditor::ValidateEntry(DepartmentEntry &entry)
{
    entry.name = entry.name.trimmed();
    QString refusal;
    if (entry.name.isEmpty())
        refusal = QStringLiteral("Please enter name!");
    else if (newNameWithEquals(entry.id, entry.name))
        refusal = NameWithEquals;
    else if (entry.categoryId.isEmpty())
        refusal = QStringLiteral("Please select a Category first!");
    else if (entry.vatId.isEmpty())
        refusal = QStringLiteral("Please select a VAT rate.");
    else
        refusal = duplicateRefusal(entry);
    if (refusal.isEmpty())
        return true;
    m_dm.ShowMsg(refusal);
    return false;
}

QString DepartmentsEditor::duplicateRefusal(const DepartmentEntry &entry)
{
    return nameTaken(Department, entry.name, entry.id, QStringLiteral("There is already a Department with the same name!"),
                     entry.categoryId.toLongLong());
}

QString DepartmentsEditor::Save(DepartmentEntry &entry)
{
    if (m_mode == EditorMode::View || !ValidateEntry(entry))
        return QString();
    const auto setColumns = [&](RowWrite &write) {
        write.set(QStringLiteral("NAME"), entry.name);
        write.set(QStringLiteral("TYPE"), Department);
        write.set(QStringLiteral("PARENT_ID"), entry.categoryId.toLongLong());
        write.set(QStringLiteral("PARENT_NAME"), entry.categoryName);
        write.set(QStringLiteral("EXTRA"), entry.vatId);
    };
    const auto copyName = [&](qint64 id, ReferenceSave::Clashes &) {
        if (m_mode != EditorMode::Edit)
            return;
        // A changed VAT choice rewrites nothing but EXTRA: products keep their own VAT. The
        // copies take the name as stored now (another user's rename kept when this save left
        // the name alone).
        const QString name = StoredNames::parameter(m_dm.DBSessionRemote, QString::number(id));
        DbQuery products(m_dm.DBSessionRemote, QStringLiteral("UPDATE PRODUCTS SET DEPARTMENT_NAME = :NAME WHERE DEPARTMENT_ID = :ID"));
        products.bindValue(QStringLiteral("NAME"), name);
        products.bindValue(QStringLiteral("ID"), id);
        products.exec();
        DbQuery children(m_dm.DBSessionRemote,
                         QStringLiteral("UPDATE PARAMETERS SET PARENT_NAME = :NAME WHERE TYPE = :TYPE AND PARENT_ID = :ID"));
        children.bindValue(QStringLiteral("NAME"), name);
        children.bindValue(QStringLiteral("TYPE"), QStringLiteral("SUBDEPARTMENT"));
        children.bindValue(QStringLiteral("ID"), id);
        children.exec();
    };
    return saveEntry(entry.id, {QStringLiteral("PARAMETERS ") + Department, [&] { return duplicateRefusal(entry); }, setColumns,
                                copyName});
}

ListPrint DepartmentsEditor::Print()
{
    ListPrint print;
    print.title = QStringLiteral("Departments");
    print.columns = {{QStringLiteral("ID:"), 20, false},
                     {QStringLiteral("CATEGORY:"), 70, false},
                     {QStringLiteral("DEPARTMENT:"), 70, false},
                     {QStringLiteral("VAT:"), 20, true}};
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT ID, PARENT_NAME, EXTRA, NAME FROM PARAMETERS WHERE TYPE = :TYPE "
                                      "ORDER BY PARENT_NAME NULLS FIRST, NAME, ID"),
                       {{QStringLiteral("TYPE"), Department}}, query))
        return print;
    for (; !query.eof(); query.next()) {
        const QString extra = query.text(QStringLiteral("EXTRA"));
        QString vat;
        if (!extra.isEmpty()) {
            vat = VatRate(extra);
            if (vat.isEmpty())
                vat = FormatRate(0);  // its VAT row is gone
        }
        print.rows.append({query.text(QStringLiteral("ID")), query.text(QStringLiteral("PARENT_NAME")),
                           query.text(QStringLiteral("NAME")), vat});
    }
    return print;
}
