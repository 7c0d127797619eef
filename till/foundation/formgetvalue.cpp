#include "till/foundation/formgetvalue.h"

#include "platform/messages/messages.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/touchlook.h"
#include "till/foundation/windowkeys.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

namespace {

const char *const TagProperty = "tag";

// Keyboard entry follows the same rule as the keypad.
class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return TFormGetValue::IsAcceptableEntry(input) ? Acceptable : Invalid;
    }
};

} // namespace

TFormGetValue::TFormGetValue(TDMHWS &hws, QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_hws(hws)
{
    setObjectName(QStringLiteral("FormGetValue"));
    // An amount is keyed here; a scanner's code is not one.
    markWindowKeys(*this, WindowKeys::Digits);
    TouchLook::dialogFrame(this);
    setFixedSize(753, 489);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);

    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QString(), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(24, 12, 24, 0);
    layout->addLayout(body, 1);

    auto *entry = new QVBoxLayout;
    LabelValue = new QLabel(QStringLiteral("Amount:"), this);
    LabelValue->setObjectName(QStringLiteral("LabelValue"));
    LabelValue->setFont(Look::verdana(29, true));
    EditValue = new QLineEdit(this);
    EditValue->setObjectName(QStringLiteral("EditValue"));
    EditValue->setFont(Look::verdana(35));
    EditValue->setValidator(new AmountValidator(EditValue));
    connect(TouchLook::highlightFocus(EditValue), &FocusColour::left, this, [this] { FormatValue(); });
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(64, 64));
    entry->addStretch();
    entry->addWidget(LabelValue);
    entry->addWidget(EditValue);
    entry->addSpacing(24);
    entry->addWidget(Image1, 0, Qt::AlignLeft);
    entry->addStretch();
    body->addLayout(entry, 1);
    body->addSpacing(24);

    ShapePad = new QFrame(this);
    ShapePad->setObjectName(QStringLiteral("ShapePad"));
    ShapePad->setStyleSheet(QStringLiteral("QFrame#ShapePad { border: 2px solid #8080c0; border-radius: 16px; }"));
    auto *pad = new QGridLayout(ShapePad);
    pad->setSpacing(4);
    ButtonPad = TouchLook::digitKeys(ShapePad, pad);
    ButtonPadDot = TouchLook::key(ShapePad, QStringLiteral("ButtonPadDot"), QStringLiteral("."));
    ButtonPadDel = TouchLook::key(ShapePad, QStringLiteral("ButtonPadDel"), QStringLiteral("Del"));
    ButtonEnter = TouchLook::key(ShapePad, QStringLiteral("ButtonEnter"), QStringLiteral("Enter"));
    pad->addWidget(ButtonPadDot, 3, 2);
    pad->addWidget(ButtonPadDel, 0, 3);
    pad->addWidget(ButtonEnter, 3, 3);
    body->addWidget(ShapePad);

    SetKeypadTags();
    for (QAbstractButton *button : std::as_const(ButtonPad)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { ButtonPad0Click(button->property(TagProperty).toInt()); });
    }
    connect(ButtonPadDot, &QAbstractButton::clicked, this, &TFormGetValue::ButtonPadDotClick);
    connect(ButtonPadDel, &QAbstractButton::clicked, this, &TFormGetValue::ButtonPadDelClick);
    connect(ButtonEnter, &QAbstractButton::clicked, this, &TFormGetValue::ButtonEnterClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormGetValue::ButtonCloseClick);
}

void TFormGetValue::SetKeypadTags()
{
    for (int index = 0; index < ButtonPad.size(); ++index)
        ButtonPad[index]->setProperty(TagProperty, index);
}

void TFormGetValue::SetCaptions(const QString &title, const QString &label)
{
    PanelTop->setText(title);
    setWindowTitle(title);
    LabelValue->setText(label);
}

bool TFormGetValue::ExecuteMoney(bool allowZero)
{
    MoneyMode = true;
    return Execute(allowZero);
}

bool TFormGetValue::Execute(bool allowZero)
{
    AllowZero = allowZero;
    EditValue->clear();
    return Dialogs::exec(*this) == QDialog::Accepted;
}

bool TFormGetValue::IsAcceptableEntry(const QString &text)
{
    if (text.count(QLatin1Char('.')) > 1)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    }
    if (text.isEmpty())
        return true;
    // A trailing point ("12.") is an entry on its way; the amount must fit Money.
    const QString amount = text.endsWith(QLatin1Char('.')) ? text + QLatin1Char('0') : text;
    return Money::parse(amount).has_value();
}

Money TFormGetValue::GetCurrency(bool absolute) const
{
    const Money value = Money::fromText(EditValue->text());
    return absolute ? value.abs() : value;
}

double TFormGetValue::GetFloat(bool absolute) const
{
    return GetCurrency(absolute).toDouble();
}

void TFormGetValue::FormatValue()
{
    EditValue->setText(GetCurrency(true).toText());
}

void TFormGetValue::appendToEntry(const QString &text)
{
    const QString entry = EditValue->text() + text;
    if (IsAcceptableEntry(entry)) {
        EditValue->setText(entry);
        EditValue->setCursorPosition(entry.size());
    }
    m_hws.ParkCursor();
}

void TFormGetValue::ButtonPad0Click(int tag)
{
    appendToEntry(tag == 10 ? QStringLiteral("00") : QString::number(tag));
}

void TFormGetValue::ButtonPadDotClick()
{
    if (!EditValue->text().contains(QLatin1Char('.')))
        appendToEntry(QStringLiteral("."));
}

void TFormGetValue::ButtonPadDelClick()
{
    EditValue->clear();
    m_hws.ParkCursor();
}

void TFormGetValue::ButtonEnterClick()
{
    FormatValue();
    m_hws.ParkCursor();
    if (AllowZero || !GetCurrency(true).isZero()) {
        accept();
        return;
    }
    m_hws.ShowMsg(QStringLiteral("Please enter a value greater than zero."), QStringLiteral("Message"));
    EditValue->setFocus();
}

void TFormGetValue::ButtonCloseClick()
{
    reject();
}

bool TFormGetValue::FormKeyDown(QKeyEvent *event)
{
    return TouchLook::returnPressesEnter(event, ButtonEnter) || IgnoreEscape(event);
}

void TFormGetValue::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EditValue->setFocus();
}
