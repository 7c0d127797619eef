/*
 * Reads the staff table through a query runner and turns its rows into NAME=ID items for combo
 * boxes and check lists. LoadStaffCombo and PickStaff both build on StaffItems, while StaffCaption
 * looks up a single member. The ID travels inside the item text, and PickStaff parses it out
 * again.
 */
#include "reports/sales/staff/stafflist.h"

#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/officeapplication.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QComboBox>

QStringList StaffItems(const ReportQueryRunner &runQuery, DbQuery &query, const QString &separator)
{
    // SQLite sorts nulls first by default and PostgreSQL last, so the order is spelled out to be
    // the same on both. The ID settles ties between equal names.
    runQuery(QStringLiteral("SELECT ID, SURNAME, FIRST_NAME FROM STAFF "
                            "ORDER BY SURNAME NULLS FIRST, FIRST_NAME NULLS FIRST, ID"),
             {}, query);
    QStringList items;
    for (; !query.eof(); query.next())
        items << NameIdItem::format(query.text(QStringLiteral("SURNAME")) + separator + query.text(QStringLiteral("FIRST_NAME")),
                                    query.text(QStringLiteral("ID")));
    return items;
}

QString StaffCaption(const ReportQueryRunner &runQuery, DbQuery &query, const QString &id, const QString &separator)
{
    bool isNumber = false;
    const qint64 member = id.toLongLong(&isNumber);
    // Text that is not a whole number gives an empty caption without a query.
    if (!isNumber)
        return QString();
    runQuery(QStringLiteral("SELECT SURNAME, FIRST_NAME FROM STAFF WHERE ID = :ID"), {{QStringLiteral(":ID"), member}}, query);
    const QString caption = query.eof() ? QString() : query.text(QStringLiteral("SURNAME")) + separator + query.text(QStringLiteral("FIRST_NAME"));
    query.close();
    return caption;
}

bool LoadStaffCombo(QComboBox *combo, const QStringList &leadingItems)
{
    QStringList items;
    try {
        items = StaffItems(ReportShellForm::QueryRunner(), Office::DMDB->DBQueryRemote1, QStringLiteral(", "));
    } catch (const ReportQueryError &) {
        // Logged by the data module; an unreadable list is as good as an empty one.
    }
    // Tested before the leading items are added, so these cannot hide an empty staff list.
    if (items.isEmpty()) {
        Messages::show(QStringLiteral("There is no Staff!"), QApplication::applicationDisplayName());
        EndOfficeProgram();
        return false;
    }
    combo->clear();
    combo->addItems(leadingItems + items);
    // Qt selects the first item when an empty combo is filled, so the selection is cleared last.
    combo->setCurrentIndex(-1);
    return true;
}

StaffPick PickStaff(CheckListDialog &dialog, const ReportQueryRunner &runQuery, DbQuery &query)
{
    const CheckListPick pick = PickFromCheckList(
        dialog, QStringLiteral("Staff:"), [&] { return StaffItems(runQuery, query, QStringLiteral(":")); },
        QStringLiteral("Please select at least one staff member!"));
    StaffPick staff{pick.accepted, {}};
    for (const QString &line : pick.lines)
        staff.staffIds << NameIdItem::parse(line).value.toInt();
    return staff;
}
