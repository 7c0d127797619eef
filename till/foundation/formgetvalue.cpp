#include "till/foundation/formgetvalue.h"

#include "platform/messages/messages.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"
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

namespace {

const char *const TagProperty = "tag";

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

Money TFormGetValue::Limit() const
{
    return m_hws.Settings ? m_hws.Settings->TenderLimit : TPOSSetupClass::DefaultTenderLimit();
}

AmountEntry TFormGetValue::entry() const
{
    return AmountEntry::read(EditValue->text(), Limit());
}

Money TFormGetValue::GetCurrency(bool absolute) const
{
    const Money value = entry().amount();
    return absolute ? value.abs() : value;
}

double TFormGetValue::GetFloat(bool absolute) const
{
    return GetCurrency(absolute).toDouble();
}

void TFormGetValue::FormatValue()
{
    const AmountEntry amount = entry();
    if (amount.isAmount())
        EditValue->setText(amount.amount().toText());
}

void TFormGetValue::appendToEntry(const QString &text)
{
    const QString typed = EditValue->text() + text;
    EditValue->setText(typed);
    EditValue->setCursorPosition(int(typed.size()));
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
    m_hws.ParkCursor();
    const AmountEntry amount = entry();
    QString refusal = amount.message();
    if (amount.isAmount() && amount.amount().isZero() && !AllowZero)
        refusal = QStringLiteral("Please enter a value greater than zero.");
    if (refusal.isEmpty()) {
        FormatValue();
        accept();
        return;
    }
    m_hws.ShowMsg(refusal, QStringLiteral("Message"));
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
