#pragma once

#include "platform/db/dbcolumn.h"
#include "platform/db/dbfields.h"
#include "platform/db/dbparams.h"
#include "platform/db/dbsession.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class DbError;
class QSqlError;
class QSqlQuery;

// SQL text with named parameters on a session, as the old engine's query component.
//
//     DbQuery query(session, "SELECT NAME, PRICE FROM PRODUCTS WHERE PLU = :PLU");
//     query.bindValue(":PLU", plu);
//     query.exec();
//     for (; !query.eof(); query.next())
//         add(query.text("NAME"), query.money("PRICE"));
//
// exec() reads a result completely and stands on its FIRST row (eof() is true when there is
// none), so the loop above does not start with next(). Reading the whole result at once keeps
// no statement open between calls: nothing holds a lock on the embedded database while a
// program shows the rows.
//
// Values are always bound, never pasted into the text (see DbValue for their forms). Failures
// throw DbError.
class DbQuery : public DbFields
{
public:
    explicit DbQuery(DbSession &session, const QString &sql = QString());

    void setSql(const QString &sql);  // forgets the bound values and the result
    const QString &sql() const { return m_sql; }
    // For a statement whose best plan depends on its values (a date range of a week or of a
    // year): prepared afresh at every run, so that PostgreSQL plans it for the values bound. A
    // kept statement goes over to one plan for all values after its fifth run, which can read
    // a year's lines as if they were a few.
    void setPlanEachRun(bool planEachRun) { m_planEachRun = planEachRun; }
    // For a long read (a year's sums) on a server whose cores are busy: PostgreSQL runs it in
    // the session's own process, without parallel workers, whose leader would wait for workers
    // that get no core of their own. The setting holds for this query's runs alone: outside a
    // transaction each run has one of its own; inside one it is put back after the run. SQLite
    // always reads in one process.
    void setInOneProcess(bool inOneProcess) { m_inOneProcess = inOneProcess; }

    // name with or without the leading ':'. A bound name must occur in the text.
    void bindValue(const QString &name, const QVariant &value);
    void bindValue(const QString &name, const Money &value);
    // value in the form a column of that type takes on this query's database.
    void bindValue(const QString &name, const QVariant &value, DbColumnType type);

    // The one bind-and-run of program code: forgets the earlier result, sets the text, binds
    // every parameter and runs it (a SELECT leaves its rows here). Throws DbError.
    void run(const QString &sql, const DbParams &params = {});

    // Runs the statement; a statement that returns rows (SELECT, ... RETURNING) leaves them here.
    void exec();
    // exec() for a statement that must return rows.
    void open();
    // Runs a SELECT and hands each row to visit as it is read, keeping none here: for results
    // too large to hold twice (every product of a shop). The statement stays open while visit
    // runs, so visit must not use the session. Throws DbError.
    void execEach(const std::function<void(const DbFields &row)> &visit);
    void close();  // forgets the result
    bool isActive() const { return m_active; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    bool next();   // false (and eof()) when there is no further row
    bool prior();  // false (and bof()) when there is no earlier row

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int rowsAffected() const { return m_rowsAffected; }
    // The key the database generated for the last INSERT of this query (its row number on
    // SQLite, the session's last identity value on PostgreSQL); invalid when there is none.
    // "INSERT ... RETURNING ID" reads it on both databases too.
    QVariant lastInsertId();

    // User text inside a LIKE pattern, its "%", "_" and "\" taken literally. The statement
    // names the escape character: "NAME LIKE :PATTERN ESCAPE '\'" with the value
    // escapeLike(text) + "%". LIKE is case-sensitive on both databases.
    static QString escapeLike(const QString &text);

protected:
    QVariant valueAt(int index) const override;

private:
    // SQLite: a statement with values or a SELECT runs as the session's kept engine statement.
    bool runsDirect() const;
    void execDirect();
    void execEachDirect(const std::function<void(const DbFields &row)> &visit);
    // Binds and takes the first step of the session's kept statement; throws DbError.
    SqliteStatement &startDirect(std::shared_ptr<DbSession::PreparedStatement> &kept);
    void takeDirectFieldNames(DbSession::PreparedStatement &kept);
    // The error of a failed run; the statement is prepared afresh next time.
    DbError directError(const QSqlError &failure);

    // PostgreSQL, and SQLite statements without values that are no SELECT: through Qt SQL.
    struct Running;
    // Binds and runs the statement, kept in running while its result is read; throws DbError.
    QSqlQuery &start(Running &running);
    // Runs the session's kept statement of the text; false with the failure when it failed.
    bool runKept(Running &running, QSqlError *failure);
    void takeFieldNames(Running &running, const QStringList &names);
    // The error of a read that failed; the statement is prepared afresh next time.
    DbError readError(const QSqlQuery &query);
    void execThroughQt();
    void execEachThroughQt(const std::function<void(const DbFields &row)> &visit);
    // Runs run as setInOneProcess asks.
    void runAsAsked(const std::function<void()> &run);
    void setParallelWorkers(const QString &count);

    DbSession &m_session;
    QString m_sql;
    DbParams m_bindings;
    QHash<QString, int> m_bindingIndex;  // where each name is in m_bindings
    QList<QVector<QVariant>> m_rows;
    int m_position = 0;
    bool m_active = false;
    bool m_planEachRun = false;
    bool m_inOneProcess = false;
    bool m_eof = true;
    bool m_bof = true;
    int m_rowsAffected = 0;
    QVariant m_lastInsertId;
};
