#pragma once

#include "reports/shell/testing/salesfixture.h"

// Additions to the shared sales fixture for the listings, tenders, hourly and staff reports:
// - staff 3 "Jones, Tom" (a second member of staff 2's name) with sales, staff 4 without;
// - drawer events: pay-outs of 5.00, 10.00 and 2.50 in the range and one after it, a pay-in,
//   no-sales, and a pay-out and a no-sale by staff 9, who is missing from STAFF;
// - a line at 00:00 on Monday 14 December and one at 23:59 on Sunday 20 December 2026;
// - a sale paid by card and gift voucher, a sale whose change row is a credit note, a line of an
//   unknown branch, an open department without a description;
// - sales from August 2026 to July 2027, across the year end, for the six-month report.
// The fixture's tenders get the date, branch and till of their transaction's first line.
namespace SalesExtras {

using SalesFixture::Line;
using SalesFixture::Tender;

struct DrawerEvent
{
    const char *type;
    const char *amount;
    const char *reason;
    int staff;
    QDate date;
    QTime time;
};

inline const QList<DrawerEvent> &drawerEvents()
{
    using namespace SalesFixture;
    static const QList<DrawerEvent> list = {
        {"PAYOUT", "-5.00", "MILK", 1, Monday, QTime(9, 0)},
        {"PAYOUT", "-10.00", "WINDOW CLEANER", 2, Tuesday, QTime(13, 0)},
        {"PAYOUT", "-2.50", "STAMPS", 1, Wednesday, QTime(17, 0)},
        {"PAYOUT", "-1.00", "LATER", 1, Thursday, QTime(9, 0)},
        {"PAYIN", "20.00", "FLOAT TOP UP", 1, Monday, QTime(8, 0)},
        {"NOSALE", "0", "CHANGE GIVEN", 2, Monday, QTime(11, 0)},
        {"NOSALE", "0", "CHECK DRAWER", 1, Tuesday, QTime(10, 0)},
        {"NOSALE", "0", "WRONG KEY", 3, Wednesday, QTime(12, 0)},
        {"PAYOUT", "-7.00", "UNKNOWN", 9, Tuesday, QTime(14, 0)},
        {"NOSALE", "0", "UNKNOWN", 9, Tuesday, QTime(15, 0)},
    };
    return list;
}

inline const QList<Line> &lines()
{
    using namespace SalesFixture;
    static const QList<Line> list = {
        // The edges of the week of 14 December 2026.
        {"010100000020", 1, 1, 1, Monday, QTime(0, 0), 3, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000021", 1, 1, 1, QDate(2026, 12, 20), QTime(23, 59), 3, 12, "1000000202", "SUMMER DRESS", 2, "50.00", "50.00", "0", "100.00", "40.00", 20, ""},
        // Card and gift voucher; a credit note given as change; an open department without a
        // description; a line of a branch that does not exist.
        {"010100000022", 1, 1, 1, Tuesday, QTime(17, 0), 1, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "50.00", "0", "50.00", "20.00", 20, ""},
        {"010100000023", 1, 1, 1, Wednesday, QTime(18, 0), 2, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "28.00", "2.00", "28.00", "12.00", 20, ""},
        {"010100000023", 2, 1, 1, Wednesday, QTime(18, 0), 2, 11, "", "", 1, "3.00", "3.00", "0", "3.00", "0", 20, ""},
        {"090100000001", 1, 9, 1, Tuesday, QTime(12, 30), 1, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        // Six months and more, across the year end.
        {"010100000030", 1, 1, 1, QDate(2026, 8, 31), QTime(10, 0), 1, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000031", 1, 1, 1, QDate(2026, 9, 1), QTime(10, 0), 1, 10, "1000000101", "OXFORD SHIRT", 2, "30.00", "30.00", "0", "60.00", "24.00", 20, ""},
        {"010100000032", 1, 1, 1, QDate(2026, 10, 15), QTime(10, 0), 2, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "50.00", "0", "50.00", "20.00", 20, ""},
        {"010100000033", 1, 1, 1, QDate(2026, 11, 30), QTime(10, 0), 1, 12, "1000000202", "SUMMER DRESS", -1, "50.00", "50.00", "0", "-50.00", "-20.00", 20, "FAULTY"},
        {"010100000034", 1, 1, 1, QDate(2027, 1, 1), QTime(10, 0), 3, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000035", 1, 1, 1, QDate(2027, 1, 31), QTime(10, 0), 1, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "45.00", "5.00", "45.00", "20.00", 20, ""},
        {"010100000036", 1, 1, 1, QDate(2027, 2, 1), QTime(10, 0), 2, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000037", 1, 1, 1, QDate(2027, 2, 11), QTime(10, 0), 1, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000038", 1, 1, 1, QDate(2027, 6, 30), QTime(10, 0), 1, 10, "1000000101", "OXFORD SHIRT", 1, "30.00", "30.00", "0", "30.00", "12.00", 20, ""},
        {"010100000039", 1, 1, 1, QDate(2027, 7, 1), QTime(10, 0), 2, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "50.00", "0", "50.00", "20.00", 20, ""},
        {"010100000040", 1, 1, 1, QDate(2027, 7, 2), QTime(10, 0), 1, 12, "1000000202", "SUMMER DRESS", 1, "50.00", "50.00", "0", "50.00", "20.00", 20, ""},
    };
    return list;
}

inline const QList<Tender> &tenders()
{
    static const QList<Tender> list = {
        {"010100000022", "CASH", "0", ""},
        {"010100000022", "CREDITCARD", "30.00", "MASTERCARD"},
        {"010100000022", "GIFTVOUCHER", "20.00", ""},
        {"010100000023", "CREDITNOTE", "-4.00", ""},
        {"010100000023", "CASH", "35.00", ""},
    };
    return list;
}

// Every line of the fixture and of the additions.
inline QList<Line> allLines()
{
    return SalesFixture::lines() + lines();
}

inline SalesFixture::Sums sumOf(const std::function<bool(const Line &)> &pick)
{
    SalesFixture::Sums sums;
    for (const Line &line : allLines()) {
        if (!pick(line))
            continue;
        ++sums.rows;
        sums.quantity += line.quantity;
        sums.sales += line.totalPrice();
        sums.cost += line.costPrice();
        sums.discount += line.discountAmount();
    }
    return sums;
}

} // namespace SalesExtras

// A report test on the shared sales with the additions above.
class SalesExtrasTest : public SalesReportTest
{
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        addStaff(3, "TOM2", "Jones", "Tom");
        addStaff(4, "ZOE", "Brown", "Zoe");
        for (const SalesFixture::Line &line : SalesExtras::lines())
            addLine(line);
        for (const SalesFixture::Tender &tender : SalesExtras::tenders())
            addTender(tender);
        execute(QStringLiteral("UPDATE TRANSACTIONS SET DESCRIPTION = NULL WHERE DESCRIPTION = ''"));
        // The tenders carry the date, branch and till of their sale, as the till writes them.
        execute(QStringLiteral(
            "UPDATE TENDERS SET "
            "DATE = (SELECT T.DATE FROM TRANSACTIONS T WHERE T.TRANSACTION_NO = TENDERS.\"transaction\" AND T.ITEM_NO = 1), "
            "BRANCH_ID = (SELECT T.BRANCH_ID FROM TRANSACTIONS T WHERE T.TRANSACTION_NO = TENDERS.\"transaction\" AND T.ITEM_NO = 1), "
            "POS_ID = (SELECT T.POS_ID FROM TRANSACTIONS T WHERE T.TRANSACTION_NO = TENDERS.\"transaction\" AND T.ITEM_NO = 1)"));
        for (const SalesExtras::DrawerEvent &event : SalesExtras::drawerEvents())
            addDrawerEvent(event);
    }

    void addDrawerEvent(const SalesExtras::DrawerEvent &event)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO OPENTILL (TYPE, AMOUNT, REASON, STAFF, DATE, TIME, BRANCH_ID, POS_ID) "
                                                 "VALUES (:TYPE, :AMOUNT, :REASON, :STAFF, :DATE, :TIME, 1, 1)"));
        insert.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(event.type));
        insert.bindValue(QStringLiteral("AMOUNT"), Money::fromText(QString::fromLatin1(event.amount)));
        insert.bindValue(QStringLiteral("REASON"), QString::fromLatin1(event.reason));
        insert.bindValue(QStringLiteral("STAFF"), event.staff);
        insert.bindValue(QStringLiteral("DATE"), event.date);
        insert.bindValue(QStringLiteral("TIME"), event.time);
        insert.exec();
    }
};
