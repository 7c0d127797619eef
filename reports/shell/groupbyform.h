#pragma once

#include "common/search/conditionbuilder.h"
#include "reports/shell/groupby.h"
#include "reports/shell/reportshellform.h"

#include <optional>

class QComboBox;
class QFont;
class QPainter;
class QRect;
class QToolButton;

// The cell drawing of the stock reports: white background, black text one pixel right of and
// below the corner, bold where the report says so.
void DrawPlainCell(QPainter *painter, const QRect &rect, const QString &text, const QFont &gridFont, bool bold);

// The main form of the stock reports that group by one dimension of the product file: the
// shell with the "Branch:" combo and its "Clear" button and the "Group By:" combo, the group
// definition of the run, the pick of groups and the product search. A report adds its date
// pickers, then AddBranchAndGroupBy(), and gives the shell's variation points; its
// ValidateSelection runs PickGroups (and the product search where it has one).
class GroupByReportForm : public ReportShellForm
{
    Q_OBJECT

public:
    GroupByReportForm(const QString &title, GroupReport report, const QString &runButtonName,
                      QWidget *parent = nullptr);

    // The program's items in order, the start item chosen.
    void FillGroupByCombo();
    // Sets the group definition from the chosen item; called first by every run.
    void ApplyGroupBy();
    void SpeedButtonClearBranchClick();
    // The chosen branch's ID; none means all branches.
    std::optional<qint64> BranchId() const;

    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButtonClearBranch = nullptr;
    QComboBox *ComboBoxGroupBy = nullptr;

    GroupByDefinition GroupBy;
    // The groups ticked for the current run, in list order.
    PickedGroups Groups;

protected:
    void AddBranchAndGroupBy();
    // ApplyGroupBy, then the groups in a new pick dialog titled with the group-by text. True
    // with Groups set after OK; false, leaving everything as it was, after any other answer.
    // A failing list query throws ReportQueryError (the run's failure path).
    bool PickGroups();
    // Shows a new product search; after OK true with its conditions on PRODUCTS columns, each
    // opening with " and ".
    static bool AskProductFilter(SearchFilter &filter);

    const GroupReport m_report;
};
