#pragma once

#include "reports/shell/checklistpick.h"
#include "reports/shell/reportshellform.h"

#include <QStringList>

class CheckListDialog;
class DbQuery;
class QComboBox;

// The staff pick lists of the sales reports. Only ID, SURNAME and FIRST_NAME are read from
// STAFF (never a password or a card number); one item per staff ID, in surname and first-name
// order, so two members of one name are both listed.

// One NAME=ID item per STAFF row, the name being the surname, the separator and the first name.
QStringList StaffItems(const ReportQueryRunner &runQuery, DbQuery &query, const QString &separator);
// The caption of the member with that ID as StaffItems makes it, from the names as stored (a
// list line shows them changed); empty when no member has the ID.
QString StaffCaption(const ReportQueryRunner &runQuery, DbQuery &query, const QString &id, const QString &separator);

// Fills the combo with the leading items, then one "SURNAME, FIRST_NAME=ID" item per member, no
// item selected. With no member shows "There is no Staff!" and ends the program; false then.
bool LoadStaffCombo(QComboBox *combo, const QStringList &leadingItems = {});

// The staff pick of Crewtally and Crewtrend: "Staff:" over "SURNAME:FIRST_NAME=ID" items, asked
// again with "Please select at least one staff member!" while none is ticked. The ticked staff
// IDs in list order, or none when the pick was cancelled.
struct StaffPick
{
    bool accepted = false;
    QList<int> staffIds;
};
StaffPick PickStaff(CheckListDialog &dialog, const ReportQueryRunner &runQuery, DbQuery &query);
