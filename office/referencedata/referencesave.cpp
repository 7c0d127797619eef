#include "office/referencedata/referencesave.h"

#include "core/money.h"
#include "office/framework/dmdb.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/heldafterpost.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>

QString ModeCaption(EditorMode mode)
{
    switch (mode) {
    case EditorMode::Add:
        return QStringLiteral("Add");
    case EditorMode::Edit:
        return QStringLiteral("Edit");
    case EditorMode::View:
        break;
    }
    return QStringLiteral("View");
}

ReferenceSave::Outcome ReferenceSave::run(Office::TDMDB &dm, const QString &lockName, const std::function<QString()> &write)
{
    HeldAfterPost held({&dm.DBTableRemote1}, [&dm](const QString &table, const QSqlRecord &record) {
        dm.LogAfterPost(record, table);
    });
    QString refusal;
    try {
        DbTransaction transaction(dm.DBSessionRemote);
        dm.DBSessionRemote.lockWriters(lockName);
        refusal = write();
        if (refusal.isEmpty())
            transaction.commit();
    } catch (const std::exception &error) {
        dm.DBTableRemote1.close();
        dm.ShowException(error);
        return Outcome::Failed;
    }
    if (!refusal.isEmpty()) {
        dm.DBTableRemote1.close();
        dm.ShowMsg(refusal);
        return Outcome::Refused;
    }
    held.release();
    return Outcome::Saved;
}

QString FormatRate(double value)
{
    return Money::fromDouble(value).toText();
}

QString ShortestNumber(const QString &storedText)
{
    QString text = storedText.trimmed();
    if (text.contains(u'.') && !text.contains(u'e') && !text.contains(u'E')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString MemoToStored(const QString &text)
{
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lf.replace(u'\n', QStringLiteral("\r\n"));
}

QString MemoFromStored(const QString &text)
{
    QString lf = text;
    return lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool ReferenceSave::openParametersRow(Office::TDMDB &dm, EditorMode mode, qint64 id)
{
    DbTable &table = dm.DBTableRemote1;
    table.close();
    table.open(QStringLiteral("PARAMETERS"));
    if (mode == EditorMode::Add) {
        table.append();
        return true;
    }
    if (!table.findKey({id}))
        return false;
    table.edit();
    return true;
}
