#pragma once

#include <QString>

class DbSession;

// The lock every writer of one purchase order takes first inside its transaction: Buyline's
// save, status change, line deletion, and goods in's booking. While one holds it, the others
// wait (up to the session's lock time-out) until its transaction ends, so what a writer read
// of the order's rows inside its transaction still holds when it writes.
// Numbering new orders has a lock of its own, so two users never give out one number.
struct OrderLock
{
    // Inside a read-write transaction of the session.
    static void take(DbSession &session, const QString &orderNumber);
    static void takeNumbering(DbSession &session);
};
