#include "office/purchasing/sendback/formoptions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Sendback {

TFormOptions::TFormOptions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Print Options:"));
    auto *layout = new QVBoxLayout(this);
    PanelTop = new QLabel(QStringLiteral("Options:"), this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setStyleSheet(QStringLiteral("QLabel { background-color: #1f3f8f; color: white; font-weight: bold; padding: 6px; }"));
    layout->addWidget(PanelTop);

    auto *group = new QGroupBox(QStringLiteral(" Print Options: "), this);
    auto *groupLayout = new QVBoxLayout(group);
    RadioGroup1 = new QButtonGroup(this);
    const QStringList items{QStringLiteral("All returns to suppliers"), QStringLiteral("Only this return to supplier")};
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), group);
        button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        RadioGroup1->addButton(button, i);
        groupLayout->addWidget(button);
    }
    RadioGroup1->button(1)->setChecked(true);
    layout->addWidget(group);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int TFormOptions::Choice() const
{
    return RadioGroup1->checkedId();
}

void TFormOptions::SetChoice(int index)
{
    if (auto *button = RadioGroup1->button(index))
        button->setChecked(true);
}

} // namespace Sendback
