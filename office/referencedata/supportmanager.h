#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace Office {
class TDMDB;
}

// The logic of Helpdesk, the support manager's bulk deletions: its start password, the lines of
// its three delete lists, and the deletions with their log entries.
class SupportManager
{
public:
    // SetupMUBO.ini: the date pattern the start password is made from; no default.
    static const QString PatternSection;  // "Helpdesk"
    static const QString PatternKey;      // "HDPasswordPattern"

    enum class Page { Products, Orders, Parameters };

    explicit SupportManager(Office::TDMDB &dm);

    // The pattern set in SetupMUBO.ini; empty when none is.
    QString PasswordPattern() const;
    // The date written with the pattern, the date letters read as the old platform did:
    // d/dd day, m/mm month, yy/yyyy year (either case); anything else is taken as it stands.
    static QString PasswordFor(const QString &pattern, const QDate &date);

    // Products: the line of the product with the PLU typed (padded to ten digits); empty with a
    // message shown when it is no PLU of 1 to 10 digits or there is no such product.
    QString ProductLine(const QString &entry, QString *plu);
    // Orders: the line of the order; empty with a message shown when there is none.
    QString OrderLine(const QString &orderNo);
    // Parameters: the TYPEs that have more than one row, and the lines of one TYPE by NAME.
    QStringList ParameterTypes();
    QStringList ParameterLines(const QString &type);
    // The ID at the end of a Parameters line.
    static QString ParameterKey(const QString &line);

    // The two questions (with the pause between them), then the deletion of every key given,
    // in order. Each statement is logged after it ran with the rows it removed; an entry is
    // logged as deleted only when its rows went, and the done message names the entries that
    // failed or were no longer there. False when nothing was done (no line ticked, or a No).
    bool Delete(Page page, const QStringList &keys, const QStringList &lines, const QString &parameterType = QString());

    // What waits 2 seconds between the two questions; tests replace it.
    void setPause(std::function<void(int milliseconds)> pause) { m_pause = std::move(pause); }

private:
    void logDeletion(const QString &rest);
    void logStatement(const QString &statement, int rows);
    int deleteOne(Page page, const QString &key);

    Office::TDMDB &m_dm;
    std::function<void(int)> m_pause;
};
