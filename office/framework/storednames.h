#pragma once

#include <QString>

class DbSession;

// The name a program keeps, saves or prints is read again by the ID the chosen pick-list item
// carries (see NameIdItem): the item's text is for display only, and the row may have changed
// since the list was filled. Each answers the name as stored, empty when the ID names no row.
namespace StoredNames {
QString parameter(DbSession &session, const QString &id);  // PARAMETERS: suppliers, categories, VAT ...
QString branch(DbSession &session, const QString &id);     // BRANCHES
} // namespace StoredNames
