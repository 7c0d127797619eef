#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One row of the X and Z reports: a label and its value, as the report grids show them and
// the receipts print them.
struct ReportRow
{
    QString label;
    QString value;

    bool operator==(const ReportRow &) const = default;
};

using ReportRows = QList<ReportRow>;

// The line layout of the X and Z receipts.
class ReportLayout
{
public:
    static constexpr int LabelWidth = 48;

    // The label padded with blanks to 48 characters, then the value: values start in column
    // 49. The line keeps to the receipt's width (ReceiptLine): a value too long for column 49
    // moves left, and a long label is cut to the room left, with a blank before the value. A
    // label ending in two blanks and a count (the cashier, department and product lines) keeps
    // the count whole: only the name before it is cut.
    static QString PadLine(const QString &label, const QString &value);
    // The stamp that names and numbers an X or Z receipt: "yyyy-MM-dd HH-mm-ss".
    static QString stamp(const QDateTime &moment);
};
