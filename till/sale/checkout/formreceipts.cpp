#include "till/sale/checkout/formreceipts.h"

#include "platform/messages/messages.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormReceipts::TFormReceipts(Actions actions, QWidget *parent)
    : QDialog(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("FormReceipts"));
    setWindowTitle(QStringLiteral("Receipts"));
    TouchLook::dialogFrame(this);
    setFixedSize(560, 300);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 24);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Receipts"), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);
    layout->addStretch();

    ButtonVAT = TouchLook::key(this, QStringLiteral("ButtonVAT"), QStringLiteral("VAT"));
    ButtonGift = TouchLook::key(this, QStringLiteral("ButtonGift"), QStringLiteral("Gift"));
    ButtonRePrint = TouchLook::key(this, QStringLiteral("ButtonRePrint"), QStringLiteral("Re-Print"));
    auto *keys = new QHBoxLayout;
    keys->addStretch();
    for (QAbstractButton *key : {ButtonVAT, ButtonGift, ButtonRePrint}) {
        key->setFixedSize(140, 120);
        keys->addWidget(key);
        keys->addSpacing(20);
    }
    keys->addStretch();
    layout->addLayout(keys);

    connect(ButtonRePrint, &QAbstractButton::clicked, this, &TFormReceipts::ButtonRePrintClick);
    connect(ButtonGift, &QAbstractButton::clicked, this, &TFormReceipts::ButtonGiftClick);
    connect(ButtonVAT, &QAbstractButton::clicked, this, &TFormReceipts::ButtonVATClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormReceipts::ButtonCloseClick);
}

void TFormReceipts::Execute()
{
    Dialogs::exec(*this);
}

void TFormReceipts::run(const QString &right, const std::function<void()> &action)
{
    // A refused right leaves the dialog open with nothing printed.
    if (m_actions.checkSecurity && !m_actions.checkSecurity(right))
        return;
    if (action)
        action();
}

void TFormReceipts::ButtonRePrintClick()
{
    run(QStringLiteral("Re-Print Receipt"), m_actions.rePrint);
}

void TFormReceipts::ButtonGiftClick()
{
    run(QStringLiteral("Gift Receipt"), m_actions.printGift);
}

void TFormReceipts::ButtonVATClick()
{
    run(QStringLiteral("VAT Receipt"), m_actions.printVAT);
}

void TFormReceipts::ButtonCloseClick()
{
    QDialog::reject();
}
