#include "office/referencedata/parametereditor.h"

#include "office/framework/dmdb.h"
#include "office/framework/storednames.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbquery.h"

const QString EntryDeletedMeanwhile =
    QStringLiteral("This entry has been deleted by another user. Nothing was saved.");
const QString NameWithEquals = QStringLiteral("A name cannot contain \"=\".");

QString ParameterEditor::nameTaken(const QString &type, const QString &name, const QString &entryId, const QString &refusal,
                                   std::optional<qint64> parentId)
{
    // Exact and case-sensitive on both databases; old rows may repeat a name, so this check,
    // not an index, keeps names unique.
    DbQuery &query = m_dm.DBQueryRemote2;
    query.setSql(QStringLiteral("SELECT ID FROM PARAMETERS WHERE TYPE = :TYPE AND NAME = :NAME AND ID <> :ID")
                 + (parentId ? QStringLiteral(" AND PARENT_ID = :PARENT") : QString()));
    query.bindValue(QStringLiteral("TYPE"), type);
    query.bindValue(QStringLiteral("NAME"), name);
    query.bindValue(QStringLiteral("ID"), m_mode == EditorMode::Edit ? entryId.toLongLong() : qint64(-1));
    if (parentId)
        query.bindValue(QStringLiteral("PARENT"), *parentId);
    query.exec();
    return query.isEmpty() ? QString() : refusal;
}

bool ParameterEditor::newNameWithEquals(const QString &entryId, const QString &name)
{
    if (!name.contains(u'='))
        return false;
    return m_mode != EditorMode::Edit || StoredNames::parameter(m_dm.DBSessionRemote, entryId) != name;
}

QString ParameterEditor::saveEntry(const QString &entryId, const SaveSteps &steps)
{
    if (m_beforeWrite)
        m_beforeWrite();
    QString savedId;
    // An entry the window did not read through this editor is saved whole.
    LoadedRow none;
    LoadedRow &loaded = m_mode == EditorMode::Edit && m_loadedId == entryId ? m_loaded : none;
    const auto outcome = ReferenceSave::runLoaded(
        m_dm, steps.lockName, QStringLiteral("This entry"),
        [&](ReferenceSave::Clashes &clashes) -> QString {
            const QString refusal = steps.recheck();
            if (!refusal.isEmpty())
                return refusal;
            if (!ReferenceSave::openParametersRow(m_dm, m_mode, entryId.toLongLong()))
                return EntryDeletedMeanwhile;
            DbTable &table = m_dm.DBTableRemote1;
            ReferenceSave::writeLoaded(table, loaded, steps.setColumns, clashes);
            const qint64 id = m_mode == EditorMode::Add ? table.lastInsertId().toLongLong() : entryId.toLongLong();
            table.close();
            if (!clashes.isEmpty())
                return ReferenceSave::Untold;
            if (steps.afterPost)
                steps.afterPost(id, clashes);
            if (!clashes.isEmpty())
                return ReferenceSave::Untold;
            savedId = QString::number(id);
            // What this save leaves stored is what the window holds now: a further save
            // compares with it, not with what was loaded before.
            m_loaded = readStoredRow(m_dm.DBSessionRemote, QStringLiteral("PARAMETERS"), {{QStringLiteral("ID"), id}});
            m_loadedId = savedId;
            return QString();
        },
        parameterCaptions());
    return outcome == ReferenceSave::Outcome::Saved ? savedId : QString();
}

void ParameterEditor::rememberLoaded(const QString &id, const DbFields &row)
{
    m_loaded = LoadedRow::of(m_dm.DBSessionRemote, QStringLiteral("PARAMETERS"), row);
    m_loadedId = id;
}

void ParameterEditor::rememberEntry(const QString &id)
{
    m_loaded = LoadedRow();
    m_loadedId = id;
    try {
        m_loaded = readStoredRow(m_dm.DBSessionRemote, QStringLiteral("PARAMETERS"), {{QStringLiteral("ID"), id.toLongLong()}});
    } catch (const std::exception &error) {
        m_dm.LogException(error);
    }
}

const QMap<QString, QString> &ParameterEditor::parameterCaptions()
{
    static const QMap<QString, QString> captions = {
        {QStringLiteral("NAME"), QStringLiteral("Name")},           {QStringLiteral("RATE"), QStringLiteral("Rate")},
        {QStringLiteral("PARENT_NAME"), QStringLiteral("Parent")},  {QStringLiteral("PARENT_ID"), QStringLiteral("Parent (ID)")},
        {QStringLiteral("EXTRA"), QStringLiteral("VAT rate (ID)")},  {QStringLiteral("MARKUP"), QStringLiteral("Markup")},
        {QStringLiteral("LEAD_TIME"), QStringLiteral("Lead time")}, {QStringLiteral("TERMS"), QStringLiteral("Terms")}};
    return captions;
}
