#include "office/referencedata/referencesave.h"

#include "core/money.h"
#include "office/framework/dmdb.h"
#include "office/framework/meanwhile.h"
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

const QString ReferenceSave::Untold = QStringLiteral("\x01untold");

ReferenceSave::Outcome ReferenceSave::runLoaded(Office::TDMDB &dm, const QString &lockName, const QString &record,
                                                const std::function<QString(Clashes &)> &write,
                                                const QMap<QString, QString> &captions)
{
    for (;;) {
        Clashes clashes;
        const Outcome outcome = run(dm, lockName, [&] { return write(clashes); });
        if (outcome != Outcome::Refused || clashes.isEmpty())
            return outcome;
        QList<ColumnChange> all;
        for (const auto &[row, changes] : std::as_const(clashes))
            all += changes;
        const QString details = Meanwhile::describe(all, captions);
        dm.WriteLog(record + QStringLiteral(" changed meanwhile: ") + details, true);
        if (!Meanwhile::askKeepMine(record, details, QStringLiteral("nothing is saved; Cancel shows it as it is stored now.")))
            return Outcome::Refused;
        for (const auto &[row, changes] : std::as_const(clashes))
            row->accept(changes);
    }
}

void ReferenceSave::writeLoaded(DbTable &table, LoadedRow &loaded, const std::function<void(RowWrite &)> &set, Clashes &clashes)
{
    RowWrite write(loaded, table);
    set(write);
    if (!write.clashes().isEmpty()) {
        clashes.append({&loaded, write.clashes()});
        table.cancel();
        return;
    }
    write.post();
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
        if (refusal != Untold)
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
