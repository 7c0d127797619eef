#include "office/referencedata/parametereditor.h"

#include "office/framework/dmdb.h"
#include "office/framework/storednames.h"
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
    const auto outcome = ReferenceSave::run(m_dm, steps.lockName, [&]() -> QString {
        const QString refusal = steps.recheck();
        if (!refusal.isEmpty())
            return refusal;
        if (!ReferenceSave::openParametersRow(m_dm, m_mode, entryId.toLongLong()))
            return EntryDeletedMeanwhile;
        DbTable &table = m_dm.DBTableRemote1;
        steps.setColumns(table);
        table.post();
        const qint64 id = m_mode == EditorMode::Add ? table.lastInsertId().toLongLong() : entryId.toLongLong();
        table.close();
        savedId = QString::number(id);
        if (steps.afterPost)
            steps.afterPost(id);
        return QString();
    });
    return outcome == ReferenceSave::Outcome::Saved ? savedId : QString();
}
