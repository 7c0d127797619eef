#include "reports/shell/groupbyform.h"

#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/formselectlist.h"
#include "office/framework/search/formadvancedsearch.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QPainter>
#include <QToolButton>

void DrawPlainCell(QPainter *painter, const QRect &rect, const QString &text, const QFont &gridFont, bool bold)
{
    painter->save();
    painter->fillRect(rect, Qt::white);
    QFont font = gridFont;
    font.setBold(bold);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

GroupByReportForm::GroupByReportForm(const QString &title, GroupReport report, const QString &runButtonName,
                                     QWidget *parent)
    : ReportShellForm(title, runButtonName, parent), m_report(report)
{
}

void GroupByReportForm::AddBranchAndGroupBy()
{
    ComboBoxBranch = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    SpeedButtonClearBranch = new QToolButton(Panel1);
    SpeedButtonClearBranch->setObjectName(QStringLiteral("SpeedButtonClearBranch"));
    SpeedButtonClearBranch->setText(QStringLiteral("Clear"));
    SpeedButtonClearBranch->setAutoRaise(true);
    connect(SpeedButtonClearBranch, &QToolButton::clicked, this, &GroupByReportForm::SpeedButtonClearBranchClick);
    AddSelection(SpeedButtonClearBranch);
    ComboBoxGroupBy = AddCombo(QStringLiteral("ComboBoxGroupBy"), QStringLiteral("Group By:"), 140);
}

void GroupByReportForm::FillGroupByCombo()
{
    ComboBoxGroupBy->clear();
    ComboBoxGroupBy->addItems(GroupByItems(m_report));
    ComboBoxGroupBy->setCurrentText(GroupByStartItem(m_report));
}

void GroupByReportForm::ApplyGroupBy()
{
    GroupBy = GroupByFor(m_report, ComboBoxGroupBy->currentIndex());
}

void GroupByReportForm::SpeedButtonClearBranchClick()
{
    ComboBoxBranch->setCurrentIndex(-1);
}

std::optional<qint64> GroupByReportForm::BranchId() const
{
    if (ComboBoxBranch->currentIndex() < 0)
        return std::nullopt;
    return NameIdItem::parse(ComboBoxBranch->currentText()).value.toLongLong();
}

bool GroupByReportForm::PickGroups()
{
    ApplyGroupBy();
    TFormSelectList pick;
    QStringList items;
    QStringList names;
    pick.SetFound(LoadGroupList(GroupBy, items, QueryRunner(), Office::DMDB->DBQueryRemote1, &names));
    pick.SetItems(items);
    if (pick.Execute(GroupBy.GroupByText) != QDialog::Accepted)
        return false;
    QList<bool> ticked;
    for (int index = 0; index < items.size(); ++index)
        ticked.append(pick.GetChecked(index));
    Groups = TickedGroups(items, ticked, names);
    return true;
}

bool GroupByReportForm::AskProductFilter(SearchFilter &filter)
{
    Office::TFormAdvancedSearch search(Office::TFormAdvancedSearch::Build::Product);
    if (Dialogs::exec(search) != QDialog::Accepted)
        return false;
    filter = search.BuildFilter(true, QStringLiteral("PRODUCTS"));
    return true;
}
