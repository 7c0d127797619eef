#pragma once

#include "office/purchasing/intakebay/goodsinstore.h"
#include "platform/report/bandedreport.h"

#include <QImage>

class DbSession;

// What the goods-in note prints: the booked order's header as the list showed it, the two
// addresses, and one row per order line with the quantity booked now (empty when none).
struct GoodsInNote
{
    ActiveOrder order;
    QDate deliveryDate;  // the delivery-date search's "to" date
    QString supplierAddress;
    QString companyAddress;
    QString companyNo;
    QString vatNo;
    // PLU, SKU, brand, external barcode, serial number, description, quantity booked now and
    // its cost (both empty when none).
    QList<QStringList> rows;

    // The booked quantities added up (empty cells skipped).
    qint64 totalQuantity() const;
    // The cost of the goods booked now: each line's share of its cost (the whole line's) for the
    // quantity booked.
    Money totalCost() const { return m_totalCost; }

    // The rows from the order's lines and the "Book In:" texts beside them.
    void setRows(const QList<GoodsInLine> &lines, const QStringList &bookedTexts);
    // The supplier's address (its first ADDRESSES row, the supplier found by the list's name)
    // and the company's (the first COMPANY row); empty values where there are no rows.
    void readAddresses(DbSession &session);

private:
    Money m_totalCost;
};

// "BOOK GOODS IN": A4 landscape, the purchase order's note layout with QTY and COST where
// booked and a box to tick per line, signing and company footer on every page.
class GoodsInNoteReport : public BandedReport
{
public:
    explicit GoodsInNoteReport(const GoodsInNote &note, const QImage &logo = QImage());
};
