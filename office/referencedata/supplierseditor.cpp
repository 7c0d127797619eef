#include "office/referencedata/supplierseditor.h"

#include "core/money.h"
#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/storednames.h"
#include "office/products/rateentry.h"
#include "office/referencedata/listeditor.h"
#include "platform/db/dbquery.h"

#include <QRegularExpression>

const QString SuppliersEditor::MainType = QStringLiteral("SUPPLIER");
const QString SuppliersEditor::AgentType = QStringLiteral("SUPPLIER AGENT");
const QString SuppliersEditor::ReturnType = QStringLiteral("SUPPLIER RETURN");
const QStringList SuppliersEditor::AddressColumns = {
    QStringLiteral("HOUSE_NO_NAME"), QStringLiteral("STREET"),    QStringLiteral("AREA"),
    QStringLiteral("TOWN_CITY"),     QStringLiteral("COUNTY"),    QStringLiteral("POSTCODE"),
    QStringLiteral("TELEPHONE"),     QStringLiteral("FAX"),       QStringLiteral("EMAIL"),
    QStringLiteral("WEBSITE")};
const QStringList SuppliersEditor::AgentColumns = {QStringLiteral("AGENT_FIRST_NAME"), QStringLiteral("AGENT_SURNAME"),
                                                   QStringLiteral("AGENT_TELEPHONE"), QStringLiteral("AGENT_FAX"),
                                                   QStringLiteral("AGENT_EMAIL")};

namespace {

const QString Markup = QStringLiteral("MARKUP");
const QString LeadTime = QStringLiteral("LEADTIME");
const QString Terms = QStringLiteral("TERMS");

} // namespace

QStringList SuppliersEditor::LoadItems()
{
    QStringList items;
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
                       {{QStringLiteral("TYPE"), MainType}}, query))
        return items;
    for (; !query.eof(); query.next())
        items.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
    return items;
}

SupplierEntry SuppliersEditor::ReadSupplier(const QString &id)
{
    SupplierEntry entry;
    entry.id = id;
    rememberEntry(id);
    m_loadedAddresses.clear();
    entry.name = StoredNames::parameter(m_dm.DBSessionRemote, id);
    entry.main.insert(Markup, FormatRate(0));
    const auto read = [&](const QString &type, const QStringList &columns, QMap<QString, QString> &into) {
        DbQuery &query = m_dm.DBQueryRemote1;
        if (!m_dm.RunQuery(QStringLiteral("SELECT * FROM ADDRESSES WHERE PARENT_ID = :PARENT AND TYPE = :TYPE ORDER BY ID LIMIT 1"),
                           {{QStringLiteral("PARENT"), id.toLongLong()}, {QStringLiteral("TYPE"), type}}, query)
            || query.eof())
            return;
        m_loadedAddresses.insert(type, LoadedRow::of(m_dm.DBSessionRemote, QStringLiteral("ADDRESSES"), query));
        for (const QString &column : columns)
            into.insert(column, query.text(column));
        if (type == MainType) {
            into.insert(Markup, FormatRate(query.money(Markup).toDouble()));
            into.insert(LeadTime, query.text(LeadTime));
            into.insert(Terms, MemoFromStored(query.text(Terms)));
        }
    };
    read(MainType, AddressColumns, entry.main);
    read(AgentType, AgentColumns, entry.agent);
    read(ReturnType, AddressColumns, entry.returns);
    // An address the supplier had none of was shown empty: one another user adds meanwhile is
    // then written over only where this user typed something else.
    for (const QString &type : {MainType, AgentType, ReturnType}) {
        if (m_loadedAddresses.contains(type))
            continue;
        QMap<QString, QVariant> blank;
        for (const QString &column : type == AgentType ? AgentColumns : AddressColumns)
            blank.insert(column, QString());
        m_loadedAddresses.insert(type, LoadedRow::ofValues(blank));
    }
    m_loadedEntry = entry;
    return entry;
}

bool SuppliersEditor::ValidateEntry(SupplierEntry &entry)
{
    entry.name = TrimLeadingSpaces(entry.name);
    // The figures as typed, blanks around them aside: a minus sign or a comma is refused here.
    entry.main.insert(Markup, entry.main.value(Markup).trimmed());
    entry.main.insert(LeadTime, entry.main.value(LeadTime).trimmed());
    const QString refusal = [&] {
        if (entry.name.isEmpty())
            return QStringLiteral("Please enter name!");
        if (newNameWithEquals(entry.id, entry.name))
            return NameWithEquals;
        if (const QString markup = entry.main.value(Markup); !markup.isEmpty()) {
            if (QString refused = RateEntry::refusal(QStringLiteral("mark up"), markup, RateEntry::highestMarkup());
                !refused.isEmpty())
                return refused;
        }
        if (const QString leadTime = entry.main.value(LeadTime); !leadTime.isEmpty() && !readLeadTime(leadTime))
            return QStringLiteral("The lead time \"%1\" is not a whole number of days from 0 to %2.").arg(leadTime).arg(MaxLeadTime);
        return duplicateRefusal(entry);
    }();
    if (refusal.isEmpty())
        return true;
    m_dm.ShowMsg(refusal);
    return false;
}

std::optional<int> SuppliersEditor::readLeadTime(const QString &text)
{
    static const QRegularExpression days(QStringLiteral("^[0-9]{1,8}$"));
    if (!days.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return text.trimmed().toInt();
}

QString SuppliersEditor::duplicateRefusal(const SupplierEntry &entry)
{
    return nameTaken(MainType, entry.name, entry.id, QStringLiteral("There is already a Supplier with the same name!"));
}

QString SuppliersEditor::Save(SupplierEntry &entry)
{
    if (m_mode == EditorMode::View || !ValidateEntry(entry))
        return QString();
    const auto setColumns = [&](RowWrite &write) {
        write.set(QStringLiteral("NAME"), entry.name);
        write.set(QStringLiteral("TYPE"), MainType);
    };
    const auto copyNameAndAddresses = [&](qint64 id, ReferenceSave::Clashes &clashes) {
        if (m_mode == EditorMode::Edit) {
            // The copies take the name as stored now (another user's rename kept when this
            // save left the name alone).
            DbQuery products(m_dm.DBSessionRemote, QStringLiteral("UPDATE PRODUCTS SET SUPPLIER_NAME = :NAME WHERE SUPPLIER_ID = :ID"));
            products.bindValue(QStringLiteral("NAME"), StoredNames::parameter(m_dm.DBSessionRemote, QString::number(id)));
            products.bindValue(QStringLiteral("ID"), id);
            products.exec();
        }
        writeAddress(id, MainType, entry.main, clashes);
        writeAddress(id, AgentType, entry.agent, clashes);
        writeAddress(id, ReturnType, entry.returns, clashes);
    };
    const QString savedId = saveEntry(entry.id, {QStringLiteral("PARAMETERS ") + MainType, [&] { return duplicateRefusal(entry); },
                                                 setColumns, copyNameAndAddresses});
    // What this save left stored is what the window holds now.
    if (!savedId.isEmpty() && m_mode == EditorMode::Edit)
        ReadSupplier(savedId);
    return savedId;
}

void SuppliersEditor::writeAddress(qint64 supplierId, const QString &type, const QMap<QString, QString> &fields,
                                   ReferenceSave::Clashes &clashes)
{
    DbQuery find(m_dm.DBSessionRemote,
                 QStringLiteral("SELECT ID FROM ADDRESSES WHERE PARENT_ID = :PARENT AND TYPE = :TYPE ORDER BY ID LIMIT 1"));
    find.bindValue(QStringLiteral("PARENT"), supplierId);
    find.bindValue(QStringLiteral("TYPE"), type);
    find.exec();
    DbTable &table = m_dm.DBTableRemote1;
    table.close();
    table.open(QStringLiteral("ADDRESSES"));
    // The address as the window showed it: only what the user changed since is written.
    const bool sameEntry = m_mode == EditorMode::Edit && m_loadedEntry.id == QString::number(supplierId);
    LoadedRow none;
    LoadedRow &loaded = sameEntry ? m_loadedAddresses[type] : none;
    const bool stored = !find.eof() && table.findKey({find.integer(QStringLiteral("ID"))});
    if (stored)
        table.edit();
    else
        table.append();
    const QMap<QString, QString> &shown = type == MainType ? m_loadedEntry.main : type == AgentType ? m_loadedEntry.agent : m_loadedEntry.returns;
    ReferenceSave::writeLoaded(table, stored ? loaded : none, [&](RowWrite &write) {
        write.set(QStringLiteral("PARENT_ID"), supplierId);
        write.set(QStringLiteral("TYPE"), type);
        const QStringList &columns = type == AgentType ? AgentColumns : AddressColumns;
        for (const QString &column : columns)
            write.set(column, fields.value(column));
        if (type == MainType) {
            // A markup shown as loaded keeps the value stored, whatever decimals the field shows.
            const QString markup = fields.value(Markup);
            if (sameEntry && loaded.contains(Markup) && markup == shown.value(Markup))
                write.set(Markup, loaded.value(Markup));
            else if (markup.isEmpty())
                write.set(Markup, QVariant());
            else
                write.set(Markup, QVariant::fromValue(Money::parse(markup).value_or(Money())));
            write.set(LeadTime, readLeadTime(fields.value(LeadTime)).value_or(0));
            write.set(Terms, MemoToStored(fields.value(Terms)));
        }
    }, clashes);
    table.close();
}

ListPrint SuppliersEditor::Print()
{
    ListPrint print;
    print.title = QStringLiteral("Suppliers");
    print.landscape = true;
    print.columns = {{QStringLiteral("ID:"), 12, false},         {QStringLiteral("NAME:"), 42, false},
                     {QStringLiteral("ADDRESS:"), 62, false},   {QStringLiteral("POST CODE:"), 20, false},
                     {QStringLiteral("TELEPHONE:"), 24, false}, {QStringLiteral("FAX:"), 24, false},
                     {QStringLiteral("AGENT:"), 30, false},     {QStringLiteral("AGENT TEL.:"), 24, false},
                     {QStringLiteral("MARKUP:"), 17, true},     {QStringLiteral("LEAD TIME:"), 18, true}};
    DbQuery &suppliers = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
                       {{QStringLiteral("TYPE"), MainType}}, suppliers))
        return print;
    for (; !suppliers.eof(); suppliers.next()) {
        const qint64 id = suppliers.integer(QStringLiteral("ID"));
        QStringList row = {suppliers.text(QStringLiteral("ID")), suppliers.text(QStringLiteral("NAME"))};
        DbQuery &address = m_dm.DBQueryRemote2;
        const bool main = m_dm.RunQuery(QStringLiteral("SELECT * FROM ADDRESSES WHERE PARENT_ID = :PARENT AND TYPE = :TYPE ORDER BY ID LIMIT 1"),
                                        {{QStringLiteral("PARENT"), id}, {QStringLiteral("TYPE"), MainType}}, address)
                          && !address.eof();
        const auto mainText = [&](const char *column) { return main ? address.text(QString::fromLatin1(column)) : QString(); };
        row << QStringList{mainText("HOUSE_NO_NAME"), mainText("STREET"), mainText("AREA"), mainText("TOWN_CITY"), mainText("COUNTY")}.join(u' ')
            << mainText("POSTCODE") << mainText("TELEPHONE") << mainText("FAX");
        const QString markup = ShortestNumber(mainText("MARKUP"));
        const QString leadTime = mainText("LEADTIME");
        DbQuery &agent = m_dm.DBQueryRemote3;
        const bool hasAgent = m_dm.RunQuery(QStringLiteral("SELECT * FROM ADDRESSES WHERE PARENT_ID = :PARENT AND TYPE = :TYPE ORDER BY ID LIMIT 1"),
                                            {{QStringLiteral("PARENT"), id}, {QStringLiteral("TYPE"), AgentType}}, agent)
                              && !agent.eof();
        row << (hasAgent ? agent.text(QStringLiteral("AGENT_FIRST_NAME")) + u' ' + agent.text(QStringLiteral("AGENT_SURNAME")) : QString())
            << (hasAgent ? agent.text(QStringLiteral("AGENT_TELEPHONE")) : QString()) << markup << leadTime;
        print.rows.append(row);
    }
    return print;
}
