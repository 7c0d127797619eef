#pragma once

#include <QString>

#include <array>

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
};

} // namespace Labels
