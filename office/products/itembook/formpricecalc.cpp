#include "office/products/itembook/formpricecalc.h"

#include "common/forms/focuscolour.h"
#include "office/framework/formhelpers.h"
#include "office/products/priceentry.h"
#include "office/products/pricemath.h"
#include "platform/messages/messages.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

Money price(const QLineEdit *edit)
{
    return PriceEntry::price(edit->text()).value_or(Money());
}

// The largest multiplier there is: the largest price over the smallest cost, 999999999.00.
constexpr int MultiplierLength = 12;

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
        NumberField(line, PriceEntry::FieldLength);
        line->installEventFilter(this);
        fields->addRow(caption, line);
        return line;
    };
    EditCostPrice = edit(QStringLiteral("EditCostPrice"), QStringLiteral("Cost Price:"));
    EditVatRate = edit(QStringLiteral("EditVatRate"), QStringLiteral("VAT % Rate:"));
    // The caption says what the figure does: the retail price is the cost price times it.
    EditMarkup = edit(QStringLiteral("EditMarkup"), QStringLiteral("Markup (× Cost Price):"));
    EditRetailPrice = edit(QStringLiteral("EditRetailPrice"), QStringLiteral("Retail Price(inc VAT):"));
    NumberField(EditMarkup, MultiplierLength);
    for (QLineEdit *typed : {EditMarkup, EditRetailPrice})
        new FocusColour(typed);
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
        if (MarkupAccepted() && RetailAccepted())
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
    EditCostPrice->setFocusPolicy(Qt::NoFocus);
    EditVatRate->setFocusPolicy(Qt::NoFocus);
    CalcMultiplier();
    EditRetailPrice->setFocus();
    EditRetailPrice->selectAll();
}

void TFormPriceCalc::CalcMultiplier()
{
    m_shownMultiplier = PriceMath::multiplier(price(EditRetailPrice), price(EditCostPrice)).toText();
    EditMarkup->setText(m_shownMultiplier);
}

void TFormPriceCalc::CalcRetail()
{
    const Money factor = multiplier(EditMarkup->text()).value_or(Money());
    const Money cost = price(EditCostPrice);
    // cost x multiplier in hundred-millionths, compared before it is worked out: the largest
    // price plus half a penny is where rounding would pass it.
    const __int128 exact = __int128(cost.units()) * factor.units();
    if (exact >= __int128(PriceEntry::largest().units() + 50) * 10000) {
        // Refused, not cut: the retail price and its multiplier stay as they were.
        Messages::show(QStringLiteral("A markup of %1 on a cost price of %2 gives a retail price above the largest, %3.")
                           .arg(EditMarkup->text(), cost.toText(), PriceEntry::largest().toText()));
        EditMarkup->setText(m_shownMultiplier);
        return;
    }
    EditRetailPrice->setText(PriceMath::calculatorRetail(cost, factor).toText());
    m_shownMultiplier = EditMarkup->text();
}

void TFormPriceCalc::EditMarkupExit()
{
    // Unchanged, the multiplier is the retail price's own (rounded): working the price out
    // again from it would move the price by a penny or more.
    if (EditMarkup->text() == m_shownMultiplier)
        return;
    // A multiplier that is no number stays as typed, and the retail price as it was; OK says why.
    if (!multiplier(EditMarkup->text()))
        return;
    CalcRetail();
}

std::optional<Money> TFormPriceCalc::multiplier(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!number.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return Money::parse(text);
}

bool TFormPriceCalc::MarkupAccepted()
{
    if (EditMarkup->text() == m_shownMultiplier || multiplier(EditMarkup->text()))
        return true;
    Messages::show(QStringLiteral("The markup \"%1\" is not a number: the cost price can only be multiplied by a figure "
                                  "such as 2 or 2.5. The retail price was not changed.")
                       .arg(EditMarkup->text()));
    EditMarkup->setFocus();
    return false;
}

bool TFormPriceCalc::RetailAccepted()
{
    const PriceEntry::Reading retail = PriceEntry::read(EditRetailPrice->text());
    if (retail.ok())
        return true;
    Messages::show(QStringLiteral("The retail price \"%1\" cannot be taken: %2.")
                       .arg(EditRetailPrice->text(), PriceEntry::reason(retail.fault)));
    EditRetailPrice->setFocus();
    return false;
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
