#include "common/dialogs/formloading.h"

#include "common/forms/look.h"


#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int BorderWidth = 4;
constexpr int PanelWidth = 59;
constexpr int BarHeight = 126;

} // namespace

TFormLoading::TFormLoading(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    setObjectName(QStringLiteral("FormLoading"));
    setFixedSize(651 + 2 * BorderWidth, 168 + 2 * BorderWidth);
    Look::fillBackground(this, Qt::white);
    setWindowOpacity(1.0);

    PanelBar = new QFrame(this);
    PanelBar->setObjectName(QStringLiteral("PanelBar"));
    PanelBar->setFrameShape(QFrame::NoFrame);
    PanelBar->setGeometry(BorderWidth, BorderWidth, 649, BarHeight);
    Look::fillBackground(PanelBar, vclColour(LightGrey));

    for (int i = 0; i < PanelCount; ++i) {
        auto *panel = new QFrame(PanelBar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i, 2, 10, QLatin1Char('0')));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setGeometry(i * PanelWidth, 0, PanelWidth, BarHeight);
        Panels.append(panel);
        paintPanel(i, RestingColour);
    }

    PanelMsg = new QLabel(this);
    PanelMsg->setObjectName(QStringLiteral("PanelMsg"));
    PanelMsg->setGeometry(BorderWidth, BorderWidth + 128, 649, 41);
    PanelMsg->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    font.setBold(true);
    PanelMsg->setFont(font);
    Look::fillBackground(PanelMsg, Qt::gray);
    Look::setTextColour(PanelMsg, Qt::white);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(25);
    connect(Timer1, &QTimer::timeout, this, &TFormLoading::Timer1Timer);
}

void TFormLoading::ShowText(const QString &text, bool reset)
{
    if (reset)
        ResetPanels();
    setWindowTitle(text);
    PanelMsg->setText(text);
    if (!isVisible())
        centreOnOwner();
    show();
    Timer1->start();
    // Paint the new text now: the caller goes on working without returning to the event loop.
    QCoreApplication::processEvents();
}

void TFormLoading::centreOnOwner()
{
    // The owner is the window the user works in; without one, the screen.
    const QWidget *owner = QApplication::activeWindow();
    if (owner == this)
        owner = nullptr;
    QRect area;
    if (owner)
        area = owner->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

int TFormLoading::RandomColour()
{
    return std::rand() % 65536;
}

void TFormLoading::Timer1Timer()
{
    const int k = m_step;
    ++m_step;
    if (k >= -1 && k <= PanelCount - 2)
        paintPanel(k + 1, RandomColour());
    else
        ResetPanels();
    QCoreApplication::processEvents();
}

void TFormLoading::ResetPanels()
{
    for (int i = 0; i < PanelCount; ++i)
        paintPanel(i, RestingColour);
    m_step = -1;
}

int TFormLoading::PanelColour(int index) const
{
    const QColor colour = Panels.at(index)->palette().color(QPalette::Window);
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void TFormLoading::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    QWidget::closeEvent(event);
}

void TFormLoading::paintPanel(int index, int colour)
{
    Look::fillBackground(Panels.at(index), vclColour(colour));
}

// Compiled with this file, so that a program that links only some of the dialogs gets only
// their meta-objects.
#include "moc_formloading.cpp"
