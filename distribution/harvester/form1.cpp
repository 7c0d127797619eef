#include "distribution/harvester/form1.h"

#include "common/forms/look.h"
#include "common/forms/titlebar.h"
#include "common/dialogs/waitclass.h"
#include "distribution/harvester/formtills.h"
#include "distribution/harvester/polllock.h"
#include "distribution/harvester/pollrun.h"
#include "distribution/harvester/quickreport1.h"
#include "office/framework/dmdb.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace Harvester {

namespace {

constexpr int Green = 0x00C000;  // the old platform's clLime-like action panel, red in the low byte

QLabel *header(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid #8080c0;"));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    label->setFixedHeight(32);
    return label;
}

QToolButton *imageButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(96, 96);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(72, 72));
    button->setFocusPolicy(Qt::NoFocus);
    button->setMouseTracking(true);
    return button;
}

QToolButton *flatButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    return button;
}

} // namespace

TForm1::TForm1(const QStringList &arguments, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Data Poll"));
    Look::fillScreen(this);
    Look::fillBackground(this, Qt::white);
    setMouseTracking(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildTop();
    layout->addWidget(PanelTop);

    auto *hintRow = new QHBoxLayout;
    Panel617 = new QLabel(QStringLiteral("Move the mouse over an image and then left-click the mouse"), this);
    Panel617->setObjectName(QStringLiteral("Panel617"));
    Panel617->setAutoFillBackground(true);
    Panel617->setStyleSheet(QStringLiteral("background-color: %1; padding-left: 8px;").arg(vclColour(PaleBlue).name()));
    Panel617->setFixedHeight(32);
    PanelAction = new QLabel(QStringLiteral("EDIT"), this);
    PanelAction->setObjectName(QStringLiteral("PanelAction"));
    PanelAction->setAlignment(Qt::AlignCenter);
    PanelAction->setFixedSize(120, 32);
    PanelAction->setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(vclColour(Green).name()));
    PanelAction->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    hintRow->addWidget(Panel617, 1);
    hintRow->addWidget(PanelAction);
    layout->addLayout(hintRow);

    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->setAlignment(Qt::AlignCenter);
    PanelMessage->setFixedHeight(36);
    QFont messageFont(QStringLiteral("Verdana"));
    messageFont.setPixelSize(19);
    messageFont.setBold(true);
    PanelMessage->setFont(messageFont);
    PanelMessage->setMouseTracking(true);
    layout->addWidget(PanelMessage);

    auto *body = new QHBoxLayout;
    body->addWidget(buildCommands());
    body->addWidget(buildTills(), 3);
    body->addWidget(buildFiles(), 2);
    body->addWidget(buildLog(), 6);
    layout->addLayout(body, 1);

    TimerTask = new QTimer(this);
    TimerTask->setObjectName(QStringLiteral("TimerTask"));
    TimerTask->setSingleShot(true);
    connect(TimerTask, &QTimer::timeout, this, &TForm1::TimerTaskTimer);

    FormTills = new TFormTills(this);

    Unattended = IsTaskRun(arguments);
    LoadSettingsAndLogo();
    PollFolder = Office::DMDB->Settings->GetDataPath() + QStringLiteral("harvester/");
    ProgramsFolder = Paths::programsFolder();
    LoadTillList();
    ListBoxLog->clear();
}

TForm1::~TForm1() = default;

bool TForm1::IsTaskRun(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.compare(QLatin1String("task"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TForm1::buildTop()
{
    const TitleBar::Parts title = TitleBar::make(this, QStringLiteral("Data Poll"), 68, Look::verdana(29, true));
    PanelTop = title.panel;
    ImageLogo = title.logo;
    ImageExit = title.exit;
    connect(ImageExit, &QToolButton::clicked, this, &TForm1::ImageExitClick);
}

QWidget *TForm1::buildCommands()
{
    // The image buttons on a light blue shape with curved corners.
    auto *shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("ShapeCommands"));
    shape->setStyleSheet(QStringLiteral("#ShapeCommands { background-color: %1; border-radius: 16px; }")
                             .arg(vclColour(PaleBlue).name()));
    shape->setMouseTracking(true);
    auto *column = new QVBoxLayout(shape);
    ButtonMTills = imageButton(shape, QStringLiteral("ButtonMTills"), QStyle::SP_FileDialogListView);
    ButtonPoll = imageButton(shape, QStringLiteral("ButtonPoll"), QStyle::SP_BrowserReload);
    ButtonPrint = imageButton(shape, QStringLiteral("ButtonPrint"), QStyle::SP_FileDialogDetailedView);
    for (QToolButton *button : {ButtonMTills, ButtonPoll, ButtonPrint}) {
        column->addWidget(button);
        button->installEventFilter(this);
    }
    column->addStretch();
    connect(ButtonMTills, &QToolButton::clicked, this, &TForm1::ButtonMTillsClick);
    connect(ButtonPoll, &QToolButton::clicked, this, &TForm1::ButtonPollClick);
    connect(ButtonPrint, &QToolButton::clicked, this, &TForm1::ButtonPrintClick);
    return shape;
}

QWidget *TForm1::buildTills()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header(box, QStringLiteral("Panel2"), QStringLiteral("Tills")));
    CheckListBox1 = new QListWidget(box);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(27);
    CheckListBox1->setFont(font);
    column->addWidget(CheckListBox1, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButtonSelectAll = flatButton(box, QStringLiteral("SpeedButtonSelectAll"), QStringLiteral("Select All"));
    SpeedButtonSelectNone = flatButton(box, QStringLiteral("SpeedButtonSelectNone"), QStringLiteral("De-Select All"));
    buttons->addWidget(SpeedButtonSelectAll);
    buttons->addWidget(SpeedButtonSelectNone);
    buttons->addStretch();
    column->addLayout(buttons);
    connect(SpeedButtonSelectAll, &QToolButton::clicked, this, &TForm1::SpeedButtonSelectAllClick);
    connect(SpeedButtonSelectNone, &QToolButton::clicked, this, &TForm1::SpeedButtonSelectNoneClick);
    return box;
}

QWidget *TForm1::buildFiles()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header(box, QStringLiteral("Panel1"), QStringLiteral("Files")));
    ListBox1 = new QListWidget(box);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(PollRun::Kinds());
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(16);
    ListBox1->setFont(font);
    ListBox1->setEnabled(false);
    column->addWidget(ListBox1, 1);
    return box;
}

QWidget *TForm1::buildLog()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *panel3 = header(box, QStringLiteral("Panel3"), QStringLiteral("Data Poll Log"));
    panel3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *figures = new QHBoxLayout(panel3);
    figures->setContentsMargins(4, 0, 4, 0);
    figures->addStretch();
    const auto figure = [panel3, figures](const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, panel3);
        label->setStyleSheet(QStringLiteral("border: none;"));
        auto *value = new QLabel(QStringLiteral("0"), panel3);
        value->setObjectName(name);
        value->setMinimumWidth(50);
        value->setAlignment(Qt::AlignCenter);
        value->setStyleSheet(QStringLiteral("border: 1px solid #8080c0; background-color: %1;").arg(vclColour(PaleBlue).name()));
        figures->addWidget(label);
        figures->addWidget(value);
        return value;
    };
    PanelErrors = figure(QStringLiteral("Errors:"), QStringLiteral("PanelErrors"));
    PanelDuration = figure(QStringLiteral("Duration (secs.):"), QStringLiteral("PanelDuration"));
    column->addWidget(panel3);
    ListBoxLog = new QListWidget(box);
    ListBoxLog->setObjectName(QStringLiteral("ListBoxLog"));
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPixelSize(16);
    ListBoxLog->setFont(font);
    // One line of one font each: the list need not measure every line again as lines come.
    ListBoxLog->setUniformItemSizes(true);
    column->addWidget(ListBoxLog, 1);
    return box;
}

void TForm1::LoadSettingsAndLogo()
{
    StartUpAndLoadLogo(ImageLogo);
    ImagesFolder = Office::DMDB->Settings->GetImagesPath();
}

void TForm1::LoadTillList()
{
    QString error;
    if (!m_tills.load(Paths::join(PollFolder, TillList::FileName), &error)) {
        tellFailure(error);
        return;
    }
    for (const QString &skipped : m_tills.skipped())
        tellFailure(skipped);
    CheckListBox1->clear();
    for (const QString &line : m_tills.lines()) {
        auto *item = new QListWidgetItem(line, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

int TForm1::CountTickedTills() const
{
    int ticked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked += CheckListBox1->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return ticked;
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    QTimer::singleShot(0, this, &TForm1::FormShow);
}

void TForm1::FormShow()
{
    if (!ConnectAndIdentifyUser()) {
        m_exitCode = ExitRefused;
        EndOfficeProgram();
        return;
    }
    if (Unattended)
        TimerTask->start(TaskDelayMs);
}

bool TForm1::ConnectAndIdentifyUser()
{
    Office::TDMDB &dm = *Office::DMDB;
    if (!dm.ConnectRemoteDB())
        return false;
    if (!dm.CheckUser(dm.DBQueryRemote1, false)) {
        // Nobody signed on in Backwing: the scheduler started the run.
        dm.UserName = QStringLiteral("Scheduled Task");
        dm.UserID = QStringLiteral("0");
    }
    if (dm.Settings->DBUseInternet) {
        dm.ShowMsg(QStringLiteral("Sorry, you cannot perform data polling from a remote location, without using VPN."));
        return false;
    }
    return true;
}

void TForm1::TimerTaskTimer()
{
    TimerTask->stop();
    SpeedButtonSelectAllClick();
    ButtonPollClick();
}

void TForm1::ButtonPollClick()
{
    Office::TDMDB &dm = *Office::DMDB;
    if (CountTickedTills() == 0) {
        dm.ShowMsg(QStringLiteral("Please select at least one Till."));
        endTask(ExitRefused);
        return;
    }
    if (!Unattended && !dm.ConfirmMsg(QStringLiteral("Are you sure you want to update the tills?")))
        return;
    PollLock lock(PollFolder);
    if (!lock.tryLock()) {
        dm.ShowMsg(PollLock::Refusal);
        endTask(ExitRefused);
        return;
    }

    QList<PollTill> tills;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            tills.append({TillName(i), TillShare(i)});
    }

    setEnabled(false);
    PanelDuration->setText(QStringLiteral("0"));
    PanelErrors->setText(QStringLiteral("0"));
    ListBoxLog->clear();
    QString finalMessage;
    {
        TWaitClass wait;
        PollRun::Hooks hooks;
        m_logShown.invalidate();
        hooks.logLine = [this](const QString &line) { addLogLine(line); };
        hooks.busy = [&wait](const QString &text) {
            wait.Show(text);
            QCoreApplication::processEvents();
        };
        hooks.selectKind = [this](const QString &kind) {
            const auto found = ListBox1->findItems(kind, Qt::MatchExactly);
            if (!found.isEmpty())
                ListBox1->setCurrentItem(found.first());
        };
        hooks.dailyLog = [&dm](const QString &text) { dm.LogException(text); };
        PollRun::Setup setup;
        setup.pollFolder = PollFolder;
        setup.imagesFolder = ImagesFolder;
        setup.userName = dm.UserName;
        setup.unattended = Unattended;
        setup.programsFolder = ProgramsFolder;
        PollRun run(dm.DBSessionRemote, setup, hooks);
        run.run(tills);
        showLogLines(Unattended ? run.log() : QStringList());
        for (const QString &refusal : run.refusedTills())
            tellTaskError(refusal);
        ErrorCount = run.errorCount();
        m_runLog = run.log();
        PanelErrors->setText(QString::number(ErrorCount));
        PanelDuration->setText(QString::number(run.durationMs() / 1000));
        finalMessage = run.finalMessage();
    }
    lock.unlock();
    dm.ShowMsg(finalMessage);
    setEnabled(true);
    endTask(ErrorCount == 0 ? ExitClean : ExitRunErrors);
}

void TForm1::ButtonPrintClick()
{
    if (ListBoxLog->count() == 0) {
        Office::DMDB->ShowMsg(QStringLiteral("Log File is Empty!"));
        return;
    }
    QStringList lines;
    for (int i = 0; i < ListBoxLog->count(); ++i)
        lines.append(ListBoxLog->item(i)->text());
    TQuickReport1 report;
    report.SetLog(lines);
    report.setTitle(QStringLiteral("Data Poll Log by: ") + Office::DMDB->UserName);
    report.QRLabelTitle->setText(report.title());
    report.preview(this);
}

void TForm1::ButtonMTillsClick()
{
    FormTills->SetPollFolder(PollFolder);
    if (Dialogs::exec(*FormTills) != QDialog::Accepted)
        return;
    QString error;
    if (!FormTills->List().save(Paths::join(PollFolder, TillList::FileName), &error)) {
        Office::DMDB->ShowMsg(error);
        return;
    }
    LoadTillList();
    Office::DMDB->ShowMsg(QStringLiteral("Tills were saved successfully!"));
}

void TForm1::SpeedButtonSelectAllClick()
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
}

void TForm1::SpeedButtonSelectNoneClick()
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    QCoreApplication::processEvents();
}

void TForm1::ImageExitClick()
{
    close();
}

void TForm1::addLogLine(const QString &line)
{
    // Nobody watches a task run: the run keeps its log, shown once at the end. On screen the
    // lines are shown a batch at a time, so the list is not laid out again for every line.
    if (Unattended)
        return;
    m_pendingLog.append(line);
    if (!m_logShown.isValid() || m_logShown.elapsed() >= LogRefreshMs)
        showLogLines({});
}

void TForm1::showLogLines(const QStringList &more)
{
    m_pendingLog += more;
    if (!m_pendingLog.isEmpty()) {
        ListBoxLog->addItems(m_pendingLog);
        m_pendingLog.clear();
        ListBoxLog->setCurrentRow(ListBoxLog->count() - 1);
    }
    QCoreApplication::processEvents();
    m_logShown.start();
}

void TForm1::tellFailure(const QString &text)
{
    Office::DMDB->LogException(text);
    tellTaskError(text);
}

void TForm1::tellTaskError(const QString &text)
{
    // The scheduler keeps the standard error output: each failure is named there, not only
    // counted.
    if (Unattended)
        std::fprintf(stderr, "Harvester: %s\n", text.toLocal8Bit().constData());
}

void TForm1::endTask(int exitCode)
{
    if (!Unattended)
        return;
    m_exitCode = exitCode;
    EndOfficeProgram();
}

QString TForm1::PictureName(const QObject *picture) const
{
    if (picture == ButtonMTills)
        return QStringLiteral("Manage Tills");
    if (picture == ButtonPoll)
        return QStringLiteral("Start Polling");
    if (picture == ButtonPrint)
        return QStringLiteral("Print Log");
    return QString();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        const QString name = PictureName(watched);
        if (!name.isEmpty())
            PanelMessage->setText(name);
    }
    return QWidget::eventFilter(watched, event);
}

// A picture does not take the mouse moves over it: they reach the form, in its own coordinates.
// So the line names whatever picture is under the mouse, and is empty anywhere else.
void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    PanelMessage->setText(PictureName(childAt(event->position().toPoint())));
    QWidget::mouseMoveEvent(event);
}

} // namespace Harvester
