#include "office/products/tagsmith/ticketcsv.h"

#include "platform/files/replacingwriter.h"

#include <QIODevice>
#include <QBuffer>

namespace TicketCsv {

QString field(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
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
