#include "office/referencedata/listeditor.h"

#include "core/amountentry.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbvalue.h"

#include "core/money.h"
#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/products/rateentry.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

ListEditor::ListEditor(ListEditorConfig config, Office::TDMDB &dm)
    : ParameterEditor(dm)
    , m_config(std::move(config))
{
}

QString ListEditor::listHeader() const
{
    return currentType().caption.isEmpty() ? m_config.title : currentType().caption;
}

QString ListEditor::lockName() const
{
    return QStringLiteral("PARAMETERS ") + currentType().code;
}

QStringList ListEditor::LoadItems()
{
    QStringList items;
    const QString order = m_config.orderByName ? QStringLiteral("NAME, ID") : QStringLiteral("ID");
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY ") + order,
                       {{QStringLiteral("TYPE"), currentType().code}}, query))
        return items;
    for (; !query.eof(); query.next())
        items.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
    return items;
}

ListEntry ListEditor::ReadEntry(const QString &id)
{
    ListEntry entry;
    entry.id = id;
    if (m_config.rateCaption.size())
        entry.rate = FormatRate(0);
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT NAME, PARENT_ID, PARENT_NAME, RATE FROM PARAMETERS WHERE ID = :ID"),
                       {{QStringLiteral("ID"), id.toLongLong()}}, query)
        || query.eof()) {
        m_loadedEntry = entry;
        rememberEntry(id);
        return entry;
    }
    rememberLoaded(id, query);
    entry.name = query.text(QStringLiteral("NAME"));
    entry.code = query.text(QStringLiteral("PARENT_NAME"));
    entry.isDefault = !query.isNull(QStringLiteral("PARENT_ID")) && query.integer(QStringLiteral("PARENT_ID")) == id.toLongLong();
    if (m_config.rateCaption.size())
        entry.rate = FormatRate(query.number(QStringLiteral("RATE")));
    const qint64 flag = query.integer(QStringLiteral("PARENT_ID"));
    entry.cashBack = flag == 1;
    entry.pdq = flag == 2;
    m_loadedEntry = entry;
    return entry;
}

ListEditor::Focus ListEditor::ValidateEntry(ListEntry &entry)
{
    entry.name = entry.name.trimmed();
    if (entry.name.isEmpty()) {
        m_dm.ShowMsg(m_config.emptyName);
        return Focus::Name;
    }
    if (newNameWithEquals(entry.id, entry.name)) {
        m_dm.ShowMsg(NameWithEquals);
        return Focus::Name;
    }
    if (!m_config.rateCaption.isEmpty()) {
        if (const Focus rate = validateRate(entry); rate != Focus::None)
            return rate;
    }
    const QString duplicate = duplicateRefusal(entry);
    if (!duplicate.isEmpty()) {
        m_dm.ShowMsg(duplicate);
        return Focus::Name;
    }
    return Focus::None;
}

ListEditor::Focus ListEditor::validateRate(ListEntry &entry)
{
    // The rate as typed: a minus sign, a comma or a third decimal is refused here, never
    // dropped or rounded.
    entry.rate = entry.rate.trimmed();
    // A rate left as the window showed it is the stored one, whatever its decimals: a save
    // that did not touch it neither refuses nor rewrites it.
    if (rateAsLoaded(entry))
        return Focus::None;
    if (m_config.discountChecks)
        return validateDiscount(entry.rate);
    const bool empty = entry.rate.isEmpty();
    if (empty)
        entry.rate = Money().toText();
    const QString refusal = RateEntry::refusal(QStringLiteral("VAT rate"), entry.rate, RateEntry::highestVatRate());
    if (!refusal.isEmpty()) {
        m_dm.ShowMsg(refusal);
        return Focus::Rate;
    }
    // A rate of 0 reaches every product of the band: an empty field, or a band that had a rate,
    // is saved as 0 only when the user says so.
    const bool zero = Money::parse(entry.rate).value_or(Money()) == Money();
    if (zero && (empty || storedRate(entry.id) != Money())
        && !Messages::confirm(QStringLiteral("Save %1 with a VAT rate of 0.00? Every product of this VAT rate will "
                                             "then be sold without VAT.")
                                  .arg(entry.name))) {
        if (empty)
            entry.rate.clear();
        return Focus::Rate;
    }
    return Focus::None;
}

bool ListEditor::rateAsLoaded(const ListEntry &entry) const
{
    return m_mode == EditorMode::Edit && m_loadedEntry.id == entry.id && loaded().contains(QStringLiteral("RATE"))
        && entry.rate == m_loadedEntry.rate;
}

Money ListEditor::highestRate() const
{
    return m_config.discountChecks ? RateEntry::highestDiscount() : RateEntry::highestVatRate();
}

Money ListEditor::storedRate(const QString &id)
{
    if (m_mode != EditorMode::Edit || id.isEmpty())
        return Money();
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT RATE FROM PARAMETERS WHERE ID = :ID"), {{QStringLiteral("ID"), id.toLongLong()}},
                       query)
        || query.eof())
        return Money();
    return query.money(QStringLiteral("RATE"));
}

ListEditor::Focus ListEditor::validateDiscount(const QString &percentage)
{
    const QString refusal = [&] {
        if (percentage.isEmpty())
            return QStringLiteral("Please enter discount percentage (%)!");
        const AmountEntry entry = AmountEntry::read(percentage, RateEntry::highestDiscount());
        switch (entry.reading()) {
        case AmountEntry::Reading::Amount:
            return entry.amount() > Money() ? QString() : QStringLiteral("Please enter a discount percentage greater than ZERO!");
        case AmountEntry::Reading::Negative:
            return QStringLiteral("Please enter a discount percentage greater than ZERO!");
        case AmountEntry::Reading::TooLarge:
            return QStringLiteral("You are not allowed to apply over 100% discount!");
        case AmountEntry::Reading::NoNumber:
        case AmountEntry::Reading::Malformed:
        case AmountEntry::Reading::TooManyDecimals:
            break;
        }
        return RateEntry::refusal(QStringLiteral("percentage"), percentage, RateEntry::highestDiscount());
    }();
    if (refusal.isEmpty())
        return Focus::None;
    m_dm.ShowMsg(refusal);
    return Focus::Rate;
}

QString ListEditor::duplicateRefusal(const ListEntry &entry)
{
    return nameTaken(currentType().code, entry.name, entry.id, m_config.duplicateName);
}

QString ListEditor::Save(ListEntry &entry, Focus *focus)
{
    if (focus)
        *focus = Focus::None;
    if (m_mode == EditorMode::View)
        return QString();
    const Focus invalid = ValidateEntry(entry);
    if (invalid != Focus::None) {
        if (focus)
            *focus = invalid;
        return QString();
    }
    const QString savedId = saveEntry(entry.id, {lockName(), [&] { return duplicateRefusal(entry); },
                                                 [&](RowWrite &write) { setColumns(entry, write); },
                                                 [&](qint64 id, ReferenceSave::Clashes &) { afterPost(entry, id); }});
    if (savedId.isEmpty() && focus)
        *focus = Focus::Name;
    if (!savedId.isEmpty()) {
        m_loadedEntry = entry;
        m_loadedEntry.id = savedId;
    }
    return savedId;
}

void ListEditor::setColumns(const ListEntry &entry, RowWrite &write)
{
    write.set(QStringLiteral("NAME"), entry.name);
    write.set(QStringLiteral("TYPE"), currentType().code);
    if (m_config.hasCode)
        write.set(QStringLiteral("PARENT_NAME"), entry.code);
    // A rate shown as loaded keeps the value stored, whatever decimals the field shows.
    const bool sameEntry = m_mode == EditorMode::Edit && m_loadedEntry.id == entry.id;
    if (!m_config.rateCaption.isEmpty())
        write.set(QStringLiteral("RATE"), rateAsLoaded(entry) ? loaded().value(QStringLiteral("RATE"))
                                                        : QVariant::fromValue(Money::parse(entry.rate).value_or(Money())));
    const bool flagsAsLoaded = sameEntry && entry.pdq == m_loadedEntry.pdq && entry.cashBack == m_loadedEntry.cashBack;
    if (m_config.hasCardFlags && !flagsAsLoaded)
        write.set(QStringLiteral("PARENT_ID"), entry.pdq ? 2 : entry.cashBack ? 1 : 0);
}

void ListEditor::afterPost(const ListEntry &entry, qint64 id)
{
    // The default mark moves only when the user ticked it here: a default another user chose
    // meanwhile is not taken back by a save that left the tick as loaded.
    const bool defaultTicked =
        entry.isDefault && (m_mode != EditorMode::Edit || m_loadedEntry.id != entry.id || !m_loadedEntry.isDefault);
    if (m_config.hasDefault && defaultTicked) {
        DbQuery update(m_dm.DBSessionRemote, QStringLiteral("UPDATE PARAMETERS SET PARENT_ID = :ID WHERE TYPE = :TYPE"));
        update.bindValue(QStringLiteral("ID"), id);
        update.bindValue(QStringLiteral("TYPE"), currentType().code);
        update.exec();
    }
    if (m_mode == EditorMode::Edit) {
        // The copies take the entry as stored now: this save's changes with those another user
        // saved meanwhile to the fields this one left alone.
        const LoadedRow stored = readStoredRow(m_dm.DBSessionRemote, QStringLiteral("PARAMETERS"), {{QStringLiteral("ID"), id}});
        for (const QString &sql : m_config.nameCopies) {
            DbQuery copy(m_dm.DBSessionRemote, sql);
            copy.bindValue(QStringLiteral("NAME"), stored.value(QStringLiteral("NAME")));
            copy.bindValue(QStringLiteral("ID"), id);
            if (sql.contains(QStringLiteral(":RATE")))
                copy.bindValue(QStringLiteral("RATE"), QVariant::fromValue(DbValue::toMoney(stored.value(QStringLiteral("RATE")))));
            if (sql.contains(QStringLiteral(":CHILD_TYPE")))
                copy.bindValue(QStringLiteral("CHILD_TYPE"), m_config.childType);
            copy.exec();
        }
    }
}

ListPrint ListEditor::Print()
{
    ListPrint print;
    print.title = m_config.printTitle.isEmpty() ? currentType().caption : m_config.printTitle;
    print.columns = {{QStringLiteral("ID:"), 20, false}, {QStringLiteral("NAME:"), 120, false}};
    const bool withRate = !m_config.rateCaption.isEmpty();
    if (withRate)
        print.columns.append({QStringLiteral("RATE:"), 25, true});
    DbQuery &query = m_dm.DBQueryRemote1;
    if (!m_dm.RunQuery(QStringLiteral("SELECT ID, NAME, RATE FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
                       {{QStringLiteral("TYPE"), currentType().code}}, query))
        return print;
    for (; !query.eof(); query.next()) {
        QStringList row = {query.text(QStringLiteral("ID")), query.text(QStringLiteral("NAME"))};
        if (withRate)
            row.append(FormatRate(query.number(QStringLiteral("RATE"))));
        print.rows.append(row);
    }
    return print;
}
