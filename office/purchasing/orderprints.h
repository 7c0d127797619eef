#pragma once

#include "office/purchasing/orderstore.h"
#include "platform/report/bandedreport.h"

#include <QImage>

// The printed documents of the purchase orders program, laid out on the banded report engine.

// "All Purchase Orders": landscape, one line per order with its totals, and the totals of all
// of them in the page header.
class AllOrdersReport : public BandedReport
{
public:
    explicit AllOrdersReport(const QList<OrderSummary> &orders);

    // The thirteen texts of an order's line.
    static QStringList lineTexts(const OrderSummary &order);
};

// "PURCHASE ORDER": the stored order to send to the supplier, landscape, its lines by PLU
// without retail values, a box to tick for each, and the signing and company footer on every
// page.
class PurchaseOrderReport : public BandedReport
{
public:
    PurchaseOrderReport(const PurchaseOrder &order, const SupplierAddress &supplier, const CompanyFooter &company,
                        const QImage &logo = QImage());
};

// "Terms & Conditions:": the supplier's terms in Courier New 10, portrait, continuing on
// further pages as long as the text runs.
class TermsReport : public BandedReport
{
public:
    explicit TermsReport(const QString &terms);
};
