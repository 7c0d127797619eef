#include "office/products/itembook/optionsform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormOptions::TFormOptions(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Print Options:"));
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(QStringLiteral("Options:"), this);
    title->setObjectName(QStringLiteral("PanelTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *group = new QGroupBox(QStringLiteral(" Print Options: "), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *choices = new QVBoxLayout(group);
    RadioAllProducts = new QRadioButton(QStringLiteral("All Products"), group);
    RadioThisProduct = new QRadioButton(QStringLiteral("Only this Product"), group);
    RadioAllProducts->setChecked(true);
    choices->addWidget(RadioAllProducts);
    choices->addWidget(RadioThisProduct);
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("BitBtn1"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(300);
}

bool TFormOptions::AllProducts() const
{
    return RadioAllProducts->isChecked();
}
