/*
 * Runs the sales sync on a timer and shows a strip across the top of the screen when a cycle
 * fails. Start() reads the settings, opens the log and arms the timer; each tick stops the timer,
 * runs one cycle, tests for an exit and arms it again. The log and the sync are both given Pump(),
 * so clicks can be handled in the middle of a cycle. m_ending marks that the end has begun, either
 * through closeEvent() or through Terminate(), and both announce it with terminateRequested.
 */
#include "distribution/tradepump/formtradepump.h"

#include "common/forms/look.h"
#include "platform/files/paths.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QColor Teal(0, 128, 128);

// The label is made without a parent; the layout it is added to gives it one.
QLabel *textLabel(const QString &name, const QString &text, const QColor &colour, const QFont &font)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A warning sign: the strip shows only while the back office cannot be reached.
QPixmap warningPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    // For a size of 68 the corners are (34, 4), (64, 62) and (4, 62), which leaves room for the
    // outline.
    triangle.moveTo(size / 2.0, 4);
    triangle.lineTo(size - 4, size - 6);
    triangle.lineTo(4, size - 6);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(255, 221, 0));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPath(triangle);
    painter.setFont(Look::verdana(size / 2, true));
    // The text box starts a fifth of the way down, so the mark is centred in the wide part of the
    // triangle: for 68 it begins at 13 and is 49 high.
    painter.drawText(QRect(0, size / 5, size, size - size / 5 - 6), Qt::AlignCenter, QStringLiteral("!"));
    return picture;
}

QPixmap exitPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 30, 30));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    painter.setPen(QPen(Qt::white, size / 10.0, Qt::SolidLine, Qt::RoundCap));
    // For a size of 60 the cross runs from 19.2 to 40.8 both ways, well inside the circle.
    const double inset = size * 0.32;
    painter.drawLine(QPointF(inset, inset), QPointF(size - inset, size - inset));
    painter.drawLine(QPointF(size - inset, inset), QPointF(inset, size - inset));
    return picture;
}

} // namespace

// m_sync is built from m_setup and m_log, so the header must go on declaring those two before it.
TFormTradepump::TFormTradepump(QWidget *parent)
    : QWidget(parent), m_sync(m_setup, m_log)
{
    setObjectName(QStringLiteral("FormTradepump"));
    setWindowTitle(Title());
    // A strip beside POS: on top, no frame, no taskbar entry, and never the focus.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    Look::fillBackground(this, Qt::white);
    BuildStrip();

    m_timer.setObjectName(QStringLiteral("Timer1"));
    connect(&m_timer, &QTimer::timeout, this, &TFormTradepump::Timer1Timer);
    m_log.setPump([this] { Pump(); });
    m_sync.SetPump([this] { Pump(); });
    // Called by the sync itself, so the strip can go while the cycle is still running; the pump
    // then lets the change reach the screen.
    m_sync.SetOnConnected([this] {
        m_connectionLost = false;
        HideBanner();
        Pump();
    });
}

QString TFormTradepump::Title()
{
    return QStringLiteral("RETAIL SALES SYNC");
}

QString TFormTradepump::InstanceKey()
{
    return QStringLiteral("Tradepump");
}

QString TFormTradepump::InstanceFolder()
{
    return TPOSSetupClass::TillRootFolder();
}

void TFormTradepump::BuildStrip()
{
    m_panelTop = new QFrame(this);
    m_panelTop->setObjectName(QStringLiteral("PanelTop"));
    m_panelTop->setFixedHeight(StripHeight);
    Look::fillBackground(m_panelTop, Teal);

    auto *imageLog = new QLabel;
    imageLog->setObjectName(QStringLiteral("ImageLog"));
    imageLog->setFixedSize(68, 68);
    imageLog->setScaledContents(true);
    imageLog->setPixmap(warningPicture(68));

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(textLabel(QStringLiteral("Label9"), QStringLiteral("Connection to back office was lost"),
                               Qt::yellow, Look::verdana(21)));
    texts->addWidget(textLabel(QStringLiteral("Label15"),
                               QStringLiteral("Make sure that the database server is running."), Qt::white,
                               Look::verdana(13)));
    texts->addWidget(textLabel(QStringLiteral("Label17"),
                               QStringLiteral("Check the till is connected to the network."), Qt::white,
                               Look::verdana(13)));

    m_panelServer = textLabel(QStringLiteral("PanelServer"), QString(), Qt::black, Look::verdana(13, true));
    Look::fillBackground(m_panelServer, Look::paleBlue());
    m_panelServer->setAlignment(Qt::AlignCenter);
    m_panelServer->setMinimumWidth(180);
    m_panelServer->setContentsMargins(8, 4, 8, 4);

    m_imageExit = new QLabel;
    m_imageExit->setObjectName(QStringLiteral("ImageExit"));
    m_imageExit->setFixedSize(60, 60);
    m_imageExit->setPixmap(exitPicture(60));
    m_imageExit->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter() picks the mouse release out of the label's
    // events.
    m_imageExit->installEventFilter(this);

    auto *row = new QHBoxLayout(m_panelTop);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(12);
    row->addWidget(imageLog, 0, Qt::AlignVCenter);
    row->addLayout(texts);
    row->addWidget(m_panelServer, 0, Qt::AlignVCenter);
    // The stretch takes the spare width and keeps the exit picture at the right edge.
    row->addStretch(1);
    row->addWidget(m_imageExit, 0, Qt::AlignTop | Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panelTop);
}

void TFormTradepump::PlaceStrip()
{
    // Uses the screen's full geometry, not the part left free by panels. A screen 1920 wide gives
    // a strip of 1920 by 73; without a screen, 1024 by 768 is assumed.
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(area.left(), area.top(), area.width(), StripHeight);
}

bool TFormTradepump::CheckSettings()
{
    // The order matters: the training flag is looked at only after the setup has been read, and a
    // failure in either earlier step ends the test.
    return m_setup.InitPaths() && m_setup.ReadSetup() && !m_setup.TillIsTrain;
}

void TFormTradepump::CreateWorkFolders()
{
    // A folder that cannot be made only costs the log.
    const QString logs = Paths::join(m_setup.GetDataPath(), QStringLiteral("logs"));
    if (Paths::ensureFolder(logs))
        Paths::ensureFolder(Paths::join(logs, QStringLiteral("tradepump")));
}

void TFormTradepump::OpenLog()
{
    m_log.open(TradepumpLog::fileNameFor(m_setup.GetDataPath(), QDate::currentDate()));
    m_log.write(QStringLiteral("[=]Start Tradepump[=]"));
    // Filled here and not in BuildStrip(), which runs in the constructor before the settings are
    // read.
    m_panelServer->setText(m_sync.ServerName());
}

bool TFormTradepump::Start()
{
    // No settings, or a till in training: nothing to send, so end without a trace.
    if (!CheckSettings())
        return false;
    CreateWorkFolders();
    OpenLog();
    // The interval is in milliseconds: an LSDelay setting of 12 gives 12000.
    m_timer.setInterval(m_sync.SetCycleInterval());
    PlaceStrip();
    // A flag left from an earlier run must not stop this one.
    m_sync.CheckExitFlag();
    m_timer.start();
    return true;
}

void TFormTradepump::Timer1Timer()
{
    // Off during the cycle: cycles never overlap and the interval counts from a cycle's end.
    m_timer.stop();
    if (!m_sync.RunCycle()) {
        // Kept apart from the strip's visibility, so that ShowBannerIfLost() can bring the strip
        // back after it was hidden.
        m_connectionLost = true;
        ShowBanner();
        Pump();
    }
    // The file test comes first and removes the flag. If the cycle already found the flag and
    // removed it, ExitRequested() still carries the request here.
    if (m_sync.CheckExitFlag() || m_sync.ExitRequested()) {
        Terminate();
        return;
    }
    // A close let through during the cycle has already announced the end, so no new cycle is
    // armed.
    if (m_ending)
        return;
    Pump();
    m_timer.start();
}

void TFormTradepump::ShowBanner()
{
    // A cycle that fails after the window was closed must not bring the strip back.
    if (m_ending)
        return;
    show();
    // show() does nothing for a strip already visible; raise() puts it back above other windows.
    raise();
}

void TFormTradepump::ShowBannerIfLost()
{
    if (m_connectionLost)
        ShowBanner();
}

void TFormTradepump::HideBanner()
{
    // Hiding sends no close event, so the timer and the sync go on.
    hide();
}

void TFormTradepump::ImageExitClick()
{
    m_timer.stop();
    close();
}

void TFormTradepump::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_ending)
        return;
    m_timer.stop();
    // Set before the log is written and the signal sent, so a second close event arriving
    // meanwhile returns early and the end is announced once from here.
    m_ending = true;
    // Inside a cycle (a click let through by its pump) the cycle itself stops and closes.
    m_sync.RequestStop();
    // A running cycle may still be using the remote connection, so it is closed here only between
    // cycles.
    if (!m_sync.InCycle())
        m_sync.CloseRemote();
    m_log.write(QStringLiteral("[=]Stop Tradepump[=]"));
    emit terminateRequested();
}

bool TFormTradepump::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the left button, as a button would, and swallows that event; the rest
    // goes on to QWidget.
    if (watched == m_imageExit && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ImageExitClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormTradepump::Pump()
{
    // Cycles run on the window's own thread, so without this the strip would neither be painted
    // nor take a click until the cycle returned. Handlers run inside this call, closeEvent() among
    // them.
    QCoreApplication::processEvents();
}

// Ends the program for an exit flag or a request from the sync. With m_ending set, a later close
// event is accepted but writes no stop entry and sends no second signal.
void TFormTradepump::Terminate()
{
    // As the exit flag asks: the program just ends, without closing the window first.
    m_ending = true;
    m_timer.stop();
    emit terminateRequested();
}
