#pragma once

#include <QList>
#include <QString>

class DbSession;

// Puts a product's tickets back into the queue, branch by branch: each count above 0 replaces
// the count waiting at that branch (the branch row is made when missing); a branch given 0 keeps
// what it had. All counts are written in one transaction: a failure writes none.
class RemakeStore
{
public:
    struct Branch
    {
        qint64 id = 0;
        QString name;
    };
    struct Count
    {
        qint64 branchId = 0;
        qint64 tickets = 0;
    };

    explicit RemakeStore(DbSession &session);

    // Every branch, by name (then ID).
    QList<Branch> branches();
    // The counts of the product. Empty on success, otherwise why nothing was written (a branch
    // gone meanwhile). Database failures throw DbError, with nothing written.
    QString writeCounts(const QString &plu, const QList<Count> &counts);

private:
    DbSession &m_session;
};
