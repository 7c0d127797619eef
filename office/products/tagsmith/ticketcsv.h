#pragma once

#include "office/products/tagsmith/ticketqueue.h"

#include <QList>
#include <QString>

class QIODevice;

// The queue as a CSV file: a header line, then one line per ticket (a row of quantity 3 gives
// three identical lines), each value followed by ",", CR LF line ends, UTF-8. The PLU column
// holds "99", the PLU and "9"; the quantity column "1". A value holding a comma, a double
// quote or a line break is quoted with its quotes doubled; a value beginning with =, +, - or @
// (which a spreadsheet would take for a formula) is quoted with a blank before it; every other
// value stands as it is.
namespace TicketCsv {

// One value as written.
QString field(const QString &value);
// The header line and a row's ticket line, CR LF included.
QByteArray headerLine();
QByteArray ticketLine(const QueueRow &row);

// Writes the lines to the device. False when a write failed.
bool write(QIODevice &out, const QList<QueueRow> &rows);
// Writes the file through a temporary file beside it that replaces it only when complete, so a
// failure leaves an older file whole. The error's text, empty on success.
QString save(const QString &fileName, const QList<QueueRow> &rows);

} // namespace TicketCsv
