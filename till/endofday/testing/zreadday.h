#pragma once

#include <QString>
#include <QVariant>

class DbSession;

// One trading day in a till's ZREAD tables, with the staff and departments it names:
//   sale 010302000001 by ANNA SMITH (2): 2 x LINEN SHIRT 1000012301 (SHIRTS) 50.00 at 20 %,
//     1 x SUMMER DRESS 1000045602 (a 42-character description, DRESSES) 40.00 with a 5.00
//     discount at 20 %; paid 10.00 change, 50.00 cash, 50.00 VISA;
//   sale 010302000002 by TOM JONES (3): an open-department line (SHIRTS) 10.00 at 20 % and a
//     gift voucher sold 15.00 at 0 %; paid 0.00 change, 10.00 cheque, a gift voucher of 5.00
//     redeemed, 10.00 AMEX;
//   refund 010302000003 by ANNA: 1 LINEN SHIRT returned (FAULTY) -25.00; a credit note issued
//     for -25.00;
//   drawer: a pay out -3.00, a pay in 2.00, a no sale.
// Branch 3, till 2.
class ZReadDay
{
public:
    static void addStaffAndDepartments(DbSession &till);
    static void addDay(DbSession &till);

    static void addLine(DbSession &till, const QString &table, const QString &transactionNo, int itemNo,
                        const QString &plu, const QString &description, int quantity, const QString &total,
                        const QString &discount, double vatRate, const QVariant &deptId, int cashier,
                        const QString &returnReason = QString());
    static void addTender(DbSession &till, const QString &table, const QString &type, const QString &amount,
                          const QString &transactionNo, const QString &name = QString());
    static void addDrawerEvent(DbSession &till, const QString &table, const QString &type, const QString &amount,
                               const QString &reason);
};

#include "till/endofday/reportrows.h"

#include <ostream>

// Report rows as text in test failures.
inline void PrintTo(const ReportRow &row, std::ostream *out)
{
    *out << "{\"" << row.label.toStdString() << "\", \"" << row.value.toStdString() << "\"}";
}
