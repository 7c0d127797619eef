#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The values of a statement's named parameters, in the order they were given: the one form in
// which program code hands values to a query (DbQuery::run binds and runs them).
//
//     query.run("SELECT NAME FROM STAFF WHERE ID = :ID", {{":ID", id}});
using DbParams = QList<QPair<QString, QVariant>>;
