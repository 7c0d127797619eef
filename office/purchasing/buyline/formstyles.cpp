#include "office/purchasing/buyline/formstyles.h"

#include "office/purchasing/suggestion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormStyles::TFormStyles(QWidget *parent)
    : CheckListDialog({QStringLiteral("FormStyles"), QStringLiteral("Select Products"), QStringLiteral("PanelTop"),
                       QStringLiteral("Select Products:"), QStringLiteral("CheckListBoxStyles"), -1,
                       QStringLiteral("SpeedButtonSelectAll"), QStringLiteral("SpeedButtonSelectNone"),
                       QStringLiteral("BitBtnOK"), QStringLiteral("BitBtnCancel")},
                      parent)
{
    PanelTop = m_title;
    CheckListBoxStyles = m_list;
    SpeedButtonSelectAll = m_selectAll;
    SpeedButtonSelectNone = m_selectNone;
    BitBtnOK = m_ok;
    BitBtnCancel = m_cancel;

    auto *row = new QHBoxLayout;
    PanelSupplier = new QLabel(this);
    PanelSupplier->setObjectName(QStringLiteral("PanelSupplier"));
    PanelSupplier->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px; }"));
    ComboBoxMinMax = new QComboBox(this);
    ComboBoxMinMax->setObjectName(QStringLiteral("ComboBoxMinMax"));
    ComboBoxMinMax->addItems(Suggestion::LevelChoices);
    ComboBoxMinMax->setCurrentIndex(0);
    row->addWidget(PanelSupplier, 1);
    row->addWidget(ComboBoxMinMax);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertLayout(1, row);
    resize(520, 560);
}
