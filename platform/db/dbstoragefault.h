#pragma once

#include "platform/db/dberror.h"

// Whether the fault lies with the database itself, not with what was asked of it: it could not
// be opened, locked or written (a full disk, an I/O error, a read-only or unopenable database, no
// memory, no right). The same request may succeed once that is mended.
bool isStorageFault(const DbError &error);

class DbSession;

// Why the embedded database of session is damaged (not a database, corrupt pages), as its own
// check finds it; empty when it is sound, and always for a server database, which checks
// itself. Tells a fault of the database from a fault of what was being written into it.
QString embeddedDatabaseDamage(DbSession &session);
