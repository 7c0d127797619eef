#include "distribution/crunza/mainform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int ClientWidth = 465;
constexpr int ClientHeight = 113;
constexpr int StartDelayMs = 100;
// Should the window never be drawn (started minimised, or a platform that does not draw),
// the run starts anyway after this long: callers wait for Crunza without a time limit.
constexpr int UnpaintedStartMs = 1000;

QLabel *captionLabel(const QString &text, int top, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(8, top, 44, 16);
    return label;
}

QLabel *valueLabel(const char *name, int top, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(56, top, 360, 16);
    return label;
}

QProgressBar *progressBar(const char *name, int top, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(8, top, ClientWidth - 16, 14);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

TMainForm::TMainForm(const CrunzaCommandLine &commandLine, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_run(commandLine)
{
    // Until an asked operation has run, ending the program means it was not done.
    m_exitCode = commandLine.operation() == CrunzaOperation::Nothing ? CrunzaRun::ExitSucceeded
                                                                     : CrunzaRun::ExitFailed;
    buildLayout();
    LabelSrc->clear();
    LabelDest->clear();
    LabelFile->clear();
    ProgressBarFile->setValue(0);
    ProgressBarAll->setValue(0);

    connect(&m_run, &CrunzaRun::fileProgress, this, &TMainForm::ZipForgeQVFileProgress);
    connect(&m_run, &CrunzaRun::overallProgress, this, &TMainForm::ZipForgeQVOverallProgress);
    connect(TimerStart, &QTimer::timeout, this, &TMainForm::TimerStartTimer);
    connect(m_unpaintedStart, &QTimer::timeout, this, &TMainForm::FormPaint);
}

void TMainForm::buildLayout()
{
    setWindowTitle(QStringLiteral("Crunza"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(ClientWidth, ClientHeight);
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    setWindowIcon(icon);

    captionLabel(QStringLiteral("Source:"), 8, this);
    captionLabel(QStringLiteral("Dest:"), 26, this);
    captionLabel(QStringLiteral("File:"), 44, this);
    LabelSrc = valueLabel("LabelSrc", 8, this);
    LabelDest = valueLabel("LabelDest", 26, this);
    LabelFile = valueLabel("LabelFile", 44, this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ClientWidth - 40, 8, 32, 32);
    Image1->setPixmap(icon.pixmap(32, 32));

    ProgressBarFile = progressBar("ProgressBarFile", 66, this);
    ProgressBarAll = progressBar("ProgressBarAll", 88, this);

    TimerStart = new QTimer(this);
    TimerStart->setObjectName(QStringLiteral("TimerStart"));
    TimerStart->setSingleShot(true);
    TimerStart->setInterval(StartDelayMs);
    m_unpaintedStart = new QTimer(this);
    m_unpaintedStart->setSingleShot(true);
    m_unpaintedStart->setInterval(UnpaintedStartMs);

    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TMainForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    FormPaint();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Closing in the middle would end the program with the work half done.
    if (m_running) {
        event->ignore();
        return;
    }
    TimerStart->stop();
    m_unpaintedStart->stop();
    QWidget::closeEvent(event);
}

void TMainForm::FormShow()
{
    setElidedText(LabelSrc, m_run.commandLine().SourcePath);
    setElidedText(LabelDest, m_run.commandLine().TargetPath);
    if (!m_painted)
        m_unpaintedStart->start();
}

void TMainForm::FormPaint()
{
    // The run waits for the first paint so that the window is on screen while it works.
    if (m_painted)
        return;
    m_painted = true;
    m_unpaintedStart->stop();
    TimerStart->start();
}

void TMainForm::TimerStartTimer()
{
    TimerStart->stop();
    if (m_hasRun)
        return;
    m_running = true;
    m_exitCode = m_run.run();
    m_running = false;
    m_hasRun = true;
    emit finished(m_exitCode);
}

void TMainForm::ZipForgeQVFileProgress(const QString &fileName, int percent)
{
    setElidedText(LabelFile, fileName);
    ProgressBarFile->setValue(percent);
    QCoreApplication::processEvents();
}

void TMainForm::ZipForgeQVOverallProgress(int percent)
{
    ProgressBarAll->setValue(percent);
    QCoreApplication::processEvents();
}

void TMainForm::setElidedText(QLabel *label, const QString &text)
{
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
    label->setToolTip(text);
}
