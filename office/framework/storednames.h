#pragma once

#include <QString>

class DbSession;

// Pick lists show a row's name changed (a "=" in it as "-", see NameIdItem), so the name a
// program keeps, saves or prints is read again by the ID the chosen item carries: the item's
// text is for display only. Each answers the name as stored, empty when the ID names no row.
namespace StoredNames {
QString parameter(DbSession &session, const QString &id);  // PARAMETERS: suppliers, categories, VAT ...
QString branch(DbSession &session, const QString &id);     // BRANCHES
} // namespace StoredNames
