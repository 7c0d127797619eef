#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <functional>

namespace Labels {

// One label as the ticket queue turns it into text: the six field texts, the price text
// (empty when prices are not shown), the size text (always empty for now) and the PLU the
// barcode is made from.
struct LabelRow {
    std::array<QString, 6> fields;
    QString price;
    QString size;
    QString plu;
};

// Hands out the labels of one print in print order, one at a time, so a queue of millions of
// tickets never sits in memory. The printer asks again from the start when the preview prints.
class LabelSource {
public:
    virtual ~LabelSource() = default;
    virtual bool next(LabelRow &row) = 0; // false after the last label
    virtual void rewind() = 0;

    // Where the source stands (invalid: it cannot say) and going back there, so the preview
    // lays an earlier page out again without reading from the first label.
    virtual QVariant position() const { return QVariant(); }
    virtual void seek(const QVariant &position) { Q_UNUSED(position); }

    // Each PLU of the print once per run of labels, in print order (whether its barcode can be
    // printed is known before the first page): by default by reading every label; a source
    // that knows its runs says them without making the labels. Leaves the source rewound.
    virtual void forEachPlu(const std::function<void(const QString &plu)> &visit)
    {
        rewind();
        LabelRow row;
        QString last;
        bool first = true;
        while (next(row)) {
            if (first || row.plu != last)
                visit(row.plu);
            last = row.plu;
            first = false;
        }
        rewind();
    }
};

} // namespace Labels
