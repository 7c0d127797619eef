#include "office/products/tagsmith/ticketcsv.h"

#include "platform/files/replacingwriter.h"

#include <QIODevice>
#include <QBuffer>

namespace TicketCsv {

namespace {

// A spreadsheet takes a cell beginning with one of these for a formula (a tab or CR before one
// of the others as well).
bool startsLikeAFormula(const QString &value)
{
    return !value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front());
}

} // namespace

QString field(const QString &value)
{
    const bool formula = startsLikeAFormula(value);
    if (!formula && !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    // A leading blank makes a formula-like cell plain text in every spreadsheet, while the label
    // program prints the text as typed after an unseen blank (an apostrophe, the other usual
    // guard, would be printed on the ticket). The quotes keep a reader from trimming it.
    return QLatin1Char('"') + (formula ? QLatin1String(" ") : QLatin1String("")) + quoted + QLatin1Char('"');
}

namespace {

QByteArray line(const QStringList &values)
{
    QString text;
    for (const QString &value : values)
        text += field(value) + QLatin1Char(',');
    text += QLatin1String("\r\n");
    return text.toUtf8();
}

} // namespace

QByteArray headerLine()
{
    return line(queueHeaders());
}

QByteArray ticketLine(const QueueRow &row)
{
    QStringList values = row.cells();
    values[int(QueueColumn::Plu)] = QStringLiteral("99") + row.plu + QStringLiteral("9");
    values[int(QueueColumn::Quantity)] = QStringLiteral("1");
    return line(values);
}

bool write(QIODevice &out, const QList<QueueRow> &rows)
{
    if (out.write(headerLine()) < 0)
        return false;
    for (const QueueRow &row : rows) {
        const QByteArray ticket = ticketLine(row);
        for (qint64 i = 0; i < row.quantity; ++i) {
            if (out.write(ticket) != ticket.size())
                return false;
        }
    }
    return true;
}

QString save(const QString &fileName, const QList<QueueRow> &rows)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!write(bytes, rows))
        return bytes.errorString();
    QString error;
    return ReplacingWriter().write(fileName, bytes.data(), &error) ? QString() : error;
}

} // namespace TicketCsv
