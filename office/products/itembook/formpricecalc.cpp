#include "office/products/itembook/formpricecalc.h"

#include "office/products/pricemath.h"
#include "platform/messages/messages.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

Money price(const QLineEdit *edit)
{
    return PriceMath::readPrice(edit->text()).value_or(Money());
}

} // namespace

TFormPriceCalc::TFormPriceCalc(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormPriceCalc"));
    setWindowTitle(QStringLiteral("Price Calculator"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    auto edit = [&](const QString &name, const QString &caption) {
        auto *line = new QLineEdit(this);
        line->setObjectName(name);
        line->setMaxLength(10);
        line->installEventFilter(this);
        fields->addRow(caption, line);
        return line;
    };
    EditCostPrice = edit(QStringLiteral("EditCostPrice"), QStringLiteral("Cost Price:"));
    EditVatRate = edit(QStringLiteral("EditVatRate"), QStringLiteral("VAT % Rate:"));
    EditMarkup = edit(QStringLiteral("EditMarkup"), QStringLiteral("Markup:"));
    EditRetailPrice = edit(QStringLiteral("EditRetailPrice"), QStringLiteral("Retail Price(inc VAT):"));
    // Digits and one decimal point only: any other key is dropped.
    EditMarkup->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), EditMarkup));
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        if (EditMarkup->hasFocus())
            EditMarkupExit();  // a multiplier keyed and confirmed at once still counts
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    ButtonOK->setAutoDefault(false);
    ButtonCancel->setAutoDefault(false);
}

bool TFormPriceCalc::Execute()
{
    Prepare();
    return Dialogs::exec(*this) == QDialog::Accepted;
}

void TFormPriceCalc::Prepare()
{
    EditCostPrice->setReadOnly(true);
    EditVatRate->setReadOnly(true);
    EditMarkup->setText(QStringLiteral("0.0"));
    EditMarkup->setFocus();
    CalcMultiplier();
}

void TFormPriceCalc::CalcMultiplier()
{
    EditMarkup->setText(PriceMath::multiplier(price(EditRetailPrice), price(EditCostPrice)).toText());
}

void TFormPriceCalc::CalcRetail()
{
    const Money multiplier = PriceMath::readPrice(EditMarkup->text()).value_or(Money());
    EditRetailPrice->setText(PriceMath::calculatorRetail(price(EditCostPrice), multiplier).toText());
}

void TFormPriceCalc::EditMarkupExit()
{
    if (!PriceMath::readPrice(EditMarkup->text()).has_value() || EditMarkup->text() == QLatin1String("."))
        EditMarkup->setText(QStringLiteral("0.0"));
    CalcRetail();
}

bool TFormPriceCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == EditMarkup)
            EditMarkupExit();
        else if (watched == EditRetailPrice)
            CalcMultiplier();
    }
    return QDialog::eventFilter(watched, event);
}
