#include "till/sale/checkout/formchange.h"

#include "platform/messages/messages.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel *valuePanel(QWidget *parent, const QString &objectName, const QString &text, int pixelSize)
{
    auto *panel = new QLabel(text, parent);
    panel->setObjectName(objectName);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(Look::verdana(pixelSize, true));
    panel->setAutoFillBackground(true);
    Look::fillBackground(panel, Qt::white);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

} // namespace

TFormChange::TFormChange(TDMHWS &hws, QWidget *parent)
    : QDialog(parent)
    , m_hws(hws)
{
    setObjectName(QStringLiteral("FormChange"));
    setWindowTitle(QStringLiteral("Change"));
    // No close button in the title bar: the sale ends by OK or Cancel only.
    TouchLook::dialogFrame(this);
    setFixedSize(520, 430);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Change"), 80);
    layout->addWidget(PanelTop);

    auto *values = new QVBoxLayout;
    values->setContentsMargins(40, 16, 40, 16);
    PanelChangeTender = valuePanel(this, QStringLiteral("PanelChangeTender"), QStringLiteral("CASH"), 29);
    PanelChange = valuePanel(this, QStringLiteral("PanelChange"), QStringLiteral("0.00"), 48);
    PanelChangeTender->setMinimumHeight(50);
    PanelChange->setMinimumHeight(90);
    values->addWidget(PanelChangeTender);
    values->addSpacing(8);
    values->addWidget(PanelChange);
    layout->addLayout(values, 1);

    SpeedButtonOK = TouchLook::pictureKey(this, QStringLiteral("SpeedButtonOK"),
                                          style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"));
    SpeedButtonCancel = TouchLook::pictureKey(this, QStringLiteral("SpeedButtonCancel"),
                                              style()->standardIcon(QStyle::SP_DialogCancelButton),
                                              QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButtonOK);
    buttons->addSpacing(100);
    buttons->addWidget(SpeedButtonCancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(SpeedButtonOK, &QAbstractButton::clicked, this, &TFormChange::SpeedButtonOKClick);
    connect(SpeedButtonCancel, &QAbstractButton::clicked, this, &TFormChange::SpeedButtonCancelClick);
}

bool TFormChange::Execute()
{
    Confirmed = 0;
    Dialogs::exec(*this);
    return Confirmed == 1;
}

void TFormChange::keyPressEvent(QKeyEvent *event)
{
    // OK is the default key, as Return is on the till's other windows.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            SpeedButtonOK->click();
        event->accept();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TFormChange::SpeedButtonOKClick()
{
    Confirmed = 1;
    accept();
}

void TFormChange::SpeedButtonCancelClick()
{
    if (CardTaken) {
        m_hws.ShowMsg(QStringLiteral("Card payment has been taken, cannot cancel transaction"),
                      QStringLiteral("Message"));
        return;
    }
    Confirmed = 0;
    QDialog::reject();
}

void TFormChange::ShowChange(const QString &tenderText, const QString &changeText)
{
    PanelChangeTender->setText(tenderText);
    PanelChange->setText(changeText);
}
