#include "office/purchasing/printoptions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

PrintOptionsDialog::PrintOptionsDialog(const QStringList &choices, int checked, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Print Options:"));
    m_layout = new QVBoxLayout(this);
    PanelTop = new QLabel(QStringLiteral("Options:"), this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setStyleSheet(QStringLiteral("QLabel { background-color: #1f3f8f; color: white; font-weight: bold; padding: 6px; }"));
    m_layout->addWidget(PanelTop);

    auto *group = new QGroupBox(QStringLiteral(" Print Options: "), this);
    auto *groupLayout = new QVBoxLayout(group);
    RadioGroup1 = new QButtonGroup(this);
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices.at(i), group);
        button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        RadioGroup1->addButton(button, i);
        groupLayout->addWidget(button);
    }
    SetChoice(checked);
    m_layout->addWidget(group);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_layout->addWidget(buttons);
}

int PrintOptionsDialog::Choice() const
{
    return RadioGroup1->checkedId();
}

void PrintOptionsDialog::SetChoice(int index)
{
    if (auto *button = RadioGroup1->button(index))
        button->setChecked(true);
}

void PrintOptionsDialog::AddBelowChoices(QWidget *field)
{
    m_layout->insertWidget(m_layout->count() - 1, field);
}
