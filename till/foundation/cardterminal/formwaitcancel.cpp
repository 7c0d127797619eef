#include "till/foundation/cardterminal/formwaitcancel.h"

#include "common/forms/look.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormWaitCancel::TFormWaitCancel(std::function<qint64()> nowMs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_nowMs(std::move(nowMs))
{
    setObjectName(QStringLiteral("FormWaitCancel"));
    setWindowModality(Qt::ApplicationModal);
    Look::fillBackground(this, Qt::white);

    PanelTitle = new QLabel(QStringLiteral("Please wait..."), this);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    PanelTitle->setFont(Look::verdana(29, true));
    PanelTitle->setAlignment(Qt::AlignCenter);

    PanelInfo = new QLabel(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setFont(Look::verdana(19, false));
    PanelInfo->setAlignment(Qt::AlignCenter);
    PanelInfo->setMinimumHeight(120);
    PanelInfo->setFocusPolicy(Qt::StrongFocus);
    Look::fillBackground(PanelInfo, Look::paleBlue());

    LabelCancelNote = new QLabel(QStringLiteral("Cancel will be available after 20 seconds."), this);
    LabelCancelNote->setFont(Look::verdana(14, false));
    LabelCancelNote->setAlignment(Qt::AlignCenter);

    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnConfirm = new QPushButton(QStringLiteral("Confirm "), this);
    BitBtnConfirm->setObjectName(QStringLiteral("BitBtnConfirm"));
    for (QPushButton *button : {BitBtnCancel, BitBtnConfirm}) {
        button->setFont(Look::verdana(19, true));
        button->setMinimumSize(200, 70);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnCancel);
    buttons->addSpacing(40);
    buttons->addWidget(BitBtnConfirm);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(PanelTitle);
    layout->addSpacing(30);
    layout->addWidget(PanelInfo);
    layout->addSpacing(30);
    layout->addWidget(LabelCancelNote);
    layout->addSpacing(20);
    layout->addLayout(buttons);
    layout->addStretch();

    TimerAllowCancel.setInterval(allowCancelAfterMs);
    connect(&TimerAllowCancel, &QTimer::timeout, this, &TFormWaitCancel::TimerAllowCancelTimer);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormWaitCancel::BitBtnCancelClick);
    connect(BitBtnConfirm, &QPushButton::clicked, this, &TFormWaitCancel::BitBtnConfirmClick);
}

void TFormWaitCancel::ShowWait(const QString &text)
{
    m_cancelled = false;
    PanelInfo->setText(text);
    BitBtnCancel->setEnabled(false);
    BitBtnConfirm->setEnabled(false);
    // Maximised by the window manager; the screen's size where there is none.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    raise();
    QCoreApplication::processEvents();
    m_shownAt = m_nowMs();
    TimerAllowCancel.start();
}

void TFormWaitCancel::Poll()
{
    if (TimerAllowCancel.isActive() && m_nowMs() - m_shownAt >= allowCancelAfterMs)
        TimerAllowCancelTimer();
}

void TFormWaitCancel::TimerAllowCancelTimer()
{
    TimerAllowCancel.stop();
    BitBtnCancel->setEnabled(true);
    PanelInfo->setFocus();
}

void TFormWaitCancel::BitBtnCancelClick()
{
    BitBtnConfirm->setEnabled(true);
    QCoreApplication::processEvents();
}

void TFormWaitCancel::BitBtnConfirmClick()
{
    m_cancelled = true;
}

void TFormWaitCancel::HideWait()
{
    TimerAllowCancel.stop();
    hide();
}
