#include "till/endofday/formzread.h"

#include "common/dialogs/waitclass.h"
#include "platform/db/dbtransaction.h"
#include "platform/messages/messages.h"
#include "till/endofday/formzreadreport.h"
#include "till/endofday/readreceipts.h"
#include "till/endofday/reportgrid.h"
#include "till/endofday/salesmove.h"
#include "till/endofday/tillqueryrunner.h"
#include "till/endofday/zreadlog.h"
#include "till/endofday/zreport.h"
#include "till/foundation/cardterminal/pdqgeneral.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/fittedtext.h"
#include "till/foundation/peripherals/poscashdrawer.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/touchlook.h"
#include "till/foundation/windowkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString CheckMessage = QStringLiteral("Please check the Cash and Credit Cards Values that you declared!");
const QString BackupFailed = QStringLiteral("Error: Could not backup sales data.\n\nPlease contact support.");
const QString Copied = QStringLiteral("Sales were copied to BACKOFFICE successfully.");
const QString NotCopied = QStringLiteral(
    "Unable to copy sales to BACKOFFICE.  Please make sure the BACKOFFICE computer is switched On.\n\n"
    "Please be aware that Sales were NOT copied to BACKOFFICE.\n\n"
    "After the BACKOFFICE is connected you must run another Z Read to copy the sales to BACKOFFICE!");
const QString Cleared = QStringLiteral("All Sales have been backed up and cleared.");

QLabel *label(QWidget *parent, const QString &text, const QColor &background, const QColor &textColour = Qt::black)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Look::verdana(16, true));
    label->setMinimumHeight(36);
    label->setContentsMargins(8, 0, 8, 0);
    Look::fillBackground(label, background);
    Look::setTextColour(label, textColour);
    return label;
}

// A figure of the period or of the totals that follow the declaration; a long one is drawn
// smaller, never cut.
QLabel *panel(QWidget *parent, const QString &objectName)
{
    auto *panel = new FittedLabel(QStringLiteral("0.00"), parent);
    panel->setObjectName(objectName);
    panel->setFont(Look::verdana(16, true));
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setContentsMargins(8, 0, 8, 0);
    panel->setMinimumWidth(130);
    Look::fillBackground(panel, Qt::white);
    return panel;
}

// A declared figure is drawn smaller when it is wider than its field, so that the whole of
// what was typed shows rather than its first digits scrolling out of sight.
void fitDeclared(QLineEdit *edit)
{
    // The field's frame, the line edit's own margin of 2 pixels each side, and the caret.
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const int room = edit->contentsRect().width() - 2 * frame - 2 * 2 - 2;
    edit->setFont(FittedText::fontFor(Look::verdana(20, true), edit->text(), room));
}

QLineEdit *edit(QWidget *parent, const QString &objectName)
{
    auto *edit = new QLineEdit(QStringLiteral("0.00"), parent);
    edit->setObjectName(objectName);
    edit->setFont(Look::verdana(20, true));
    edit->setAlignment(Qt::AlignRight);
    // Room for the largest amount at the field's own size; the figures above take this width.
    edit->setFixedWidth(200);
    edit->setValidator(new UpperCaseValidator(edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { fitDeclared(edit); });
    return edit;
}

void defaultWait(int milliseconds)
{
    // A timer, not a sleep: the screen stays painted while the message is read.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Offers the buffered sales to the back office (not in training) and tells the outcome.
void sendPeriod(TDMHWS &hws, Till::TDMDB &db, const ZReadOutside &outside)
{
    TWaitClass wait;
    SalesMove move(db.SessionLocal, hws.Settings->TillBranchID, hws.Settings->TillPOSID);
    move.busyText = [&wait](const QString &text) { wait.Show(text); };
    move.processEvents = [] { QCoreApplication::processEvents(); };
    QCoreApplication::processEvents();

    bool sent = false;
    if (!hws.Settings->TillIsTrain && db.ConnectRemoteDB(false)) {
        try {
            const SalesMove::SendResult result = move.Send(db.SessionRemote);
            // A line another till numbered alike stays in the buffer, and the sales are not all in.
            for (const QString &clash : result.clashes) {
                hws.LogException(clash);
                hws.ShowMsg(clash, QStringLiteral("Message"));
            }
            sent = result.clashes.isEmpty();
        } catch (const std::exception &exception) {
            hws.LogException(exception);
            wait.Close();
            hws.ShowMsg(TDMHWS::ExceptionMessage(exception), QStringLiteral("Message"));
        }
        db.DisconnectRemoteDB();
    }
    wait.Close();
    if (sent) {
        hws.ShowMsg(Copied, QStringLiteral("Message"));
        return;
    }
    hws.ShowMsg(NotCopied, QStringLiteral("Message"));
    (outside.wait ? outside.wait : defaultWait)(5000);
    hws.ShowMsg(Cleared, QStringLiteral("Message"));
}

// The Z read has nothing left to do after a stop; a failure here only means that the next
// start offers its sales once more, which adds nothing twice.
void markFinished(TDMHWS &hws, Till::TDMDB &db, int zNumber)
{
    try {
        ZReadLog::SetFinished(db.SessionLocal, zNumber);
    } catch (const std::exception &exception) {
        hws.LogException(exception);
    }
}

} // namespace

TFormZRead::TFormZRead(TDMHWS &hws, Till::TDMDB &db, TFormZReadReport &report, const ZReadOutside &outside,
                       QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_hws(hws)
    , m_db(db)
    , m_report(report)
    , m_outside(outside)
{
    setObjectName(QStringLiteral("FormZRead"));
    // The declaration is keyed here; a scanner's code is not one.
    markWindowKeys(*this, WindowKeys::Digits);
    TouchLook::dialogFrame(this);
    setWindowTitle(QStringLiteral("Z Read"));
    setFixedSize(881, 721);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Z Read"), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(24, 12, 24, 0);
    body->setSpacing(24);
    layout->addLayout(body);

    // The left half: the totals, then the declaration.
    const QColor totals = vclColour(0xF9CACC);       // RGB(204, 202, 249)
    const QColor declaration = vclColour(0xFDEAE1);  // RGB(225, 234, 253)
    const QColor heading = QColor(127, 127, 127);
    auto *left = new QGridLayout;
    left->setSpacing(3);
    int row = 0;
    left->addWidget(label(this, QStringLiteral("Totals:"), heading, Qt::white), row++, 0, 1, 2);
    PanelFloat = panel(this, QStringLiteral("PanelFloat"));
    PanelPayOuts = panel(this, QStringLiteral("PanelPayOuts"));
    PanelPayIns = panel(this, QStringLiteral("PanelPayIns"));
    PanelCheques = panel(this, QStringLiteral("PanelCheques"));
    PanelCreditNotes = panel(this, QStringLiteral("PanelCreditNotes"));
    PanelGiftVouchers = panel(this, QStringLiteral("PanelGiftVouchers"));
    PanelCashCards = panel(this, QStringLiteral("PanelCashCards"));
    PanelOverallTotal = panel(this, QStringLiteral("PanelOverallTotal"));
    const QList<std::pair<QString, QLabel *>> totalRows = {
        {QStringLiteral("Float:"), PanelFloat},
        {QStringLiteral("Pay Outs:"), PanelPayOuts},
        {QStringLiteral("Pay Ins:"), PanelPayIns},
        {QStringLiteral("Cheques:"), PanelCheques},
        {QStringLiteral("Credit Notes:"), PanelCreditNotes},
        {QStringLiteral("Gift Vouchers:"), PanelGiftVouchers},
        {QStringLiteral("Cash + C/Cards:"), PanelCashCards},
    };
    for (const auto &[text, figure] : totalRows) {
        left->addWidget(label(this, text, totals), row, 0);
        left->addWidget(figure, row++, 1);
    }
    left->addWidget(label(this, QStringLiteral("Overall Total:"), heading, Qt::white), row, 0);
    left->addWidget(PanelOverallTotal, row++, 1);
    left->setRowMinimumHeight(row++, 18);

    EditZReadFloat = edit(this, QStringLiteral("EditZReadFloat"));
    EditZReadFloat->setEnabled(false);
    EditZReadCash = edit(this, QStringLiteral("EditZReadCash"));
    EditZReadCards = edit(this, QStringLiteral("EditZReadCards"));
    EditZReadCheques = edit(this, QStringLiteral("EditZReadCheques"));
    const QList<std::pair<QString, QLineEdit *>> declarationRows = {
        {QStringLiteral("Float:"), EditZReadFloat},
        {QStringLiteral("Cash (No Float):"), EditZReadCash},
        {QStringLiteral("Credit Cards:"), EditZReadCards},
        {QStringLiteral("Cheques:"), EditZReadCheques},
    };
    for (const auto &[text, field] : declarationRows) {
        left->addWidget(label(this, text, declaration), row, 0);
        left->addWidget(field, row++, 1);
    }
    left->setRowStretch(row, 1);
    body->addLayout(left, 1);

    // The right half: the keypad and Confirm.
    auto *right = new QVBoxLayout;
    auto *pad = new QGridLayout;
    pad->setSpacing(4);
    ButtonPadDigits = TouchLook::digitKeys(this, pad);
    // On this pad the bottom row is ". 0 00".
    pad->removeWidget(ButtonPadDigits.at(0));
    pad->removeWidget(ButtonPadDigits.at(10));
    ButtonPadDot = TouchLook::key(this, QStringLiteral("ButtonPadDot"), QStringLiteral("."));
    pad->addWidget(ButtonPadDot, 3, 0);
    pad->addWidget(ButtonPadDigits.at(0), 3, 1);
    pad->addWidget(ButtonPadDigits.at(10), 3, 2);
    ButtonPadBack = TouchLook::key(this, QStringLiteral("ButtonPadBack"), QStringLiteral("Back"));
    ButtonPadDel = TouchLook::key(this, QStringLiteral("ButtonPadDel"), QStringLiteral("Del"));
    ButtonPadEnter = TouchLook::key(this, QStringLiteral("ButtonPadEnter"), QStringLiteral("Enter"));
    ButtonPadEnter->setFixedHeight(2 * TouchLook::KeySize + pad->spacing());
    pad->addWidget(ButtonPadBack, 0, 3);
    pad->addWidget(ButtonPadDel, 1, 3);
    pad->addWidget(ButtonPadEnter, 2, 3, 2, 1);
    right->addLayout(pad);
    right->addSpacing(16);
    ButtonConfirm = TouchLook::pictureKey(this, QStringLiteral("ButtonConfirm"),
                                          style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Confirm"));
    ButtonConfirm->setFixedSize(217, 91);
    right->addWidget(ButtonConfirm, 0, Qt::AlignHCenter);
    right->addStretch();
    body->addLayout(right);

    for (QLineEdit *field : declarationEdits()) {
        TouchLook::highlightFocus(field);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &TFormZRead::UpdateTotals);
    }
    m_activeEdit = EditZReadCash;
    // Its starting 0.00 gives way to the first key.
    EditZReadCash->selectAll();

    const QStringList digitTexts = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "00"};
    for (int i = 0; i < ButtonPadDigits.size(); ++i) {
        const QString key = digitTexts.at(i);
        connect(ButtonPadDigits.at(i), &QAbstractButton::clicked, this, [this, key] {
            // "00" is two keys of "0".
            for (const QChar digit : key)
                KeyIn(QString(digit));
        });
    }
    connect(ButtonPadDot, &QAbstractButton::clicked, this, &TFormZRead::ButtonPadDotClick);
    connect(ButtonPadBack, &QAbstractButton::clicked, this, &TFormZRead::ButtonPadBackClick);
    connect(ButtonPadDel, &QAbstractButton::clicked, this, &TFormZRead::ButtonPadDelClick);
    connect(ButtonPadEnter, &QAbstractButton::clicked, this, &TFormZRead::ButtonPadEnterClick);
    connect(ButtonConfirm, &QAbstractButton::clicked, this, &TFormZRead::ButtonConfirmClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormZRead::ButtonCloseClick);
    m_report.printAgain = [this] { MakeZReadReceipt(); };
}

TFormZRead::~TFormZRead()
{
    m_report.printAgain = nullptr;
}

QList<QLineEdit *> TFormZRead::declarationEdits() const
{
    return {EditZReadCash, EditZReadCards, EditZReadCheques};
}

QDateTime TFormZRead::now() const
{
    return m_outside.now ? m_outside.now() : QDateTime::currentDateTime();
}

bool TFormZRead::Run()
{
    if (!LoadTotals())
        return false;
    UpdateTotals();
    FormShow();
    Dialogs::exec(*this);
    return ZReadDone;
}

bool TFormZRead::LoadTotals()
{
    try {
        const TakingsFigures takings =
            ReadTakingsFigures(tillQueryRunner(m_db), m_db.DBQueryLocal1, TakingsTables::zRead());
        m_declaration.emplace(ZPeriodFigures::from(takings, m_outside.openingFloat));
    } catch (const ReportQueryFailed &) {
        return false;  // shown by the data module
    }
    const ZPeriodFigures &f = m_declaration->Figures();
    EditZReadFloat->setText(m_declaration->FloatText());
    PanelFloat->setText(m_declaration->FloatText());
    PanelPayOuts->setText(f.payOuts.toText());
    PanelPayIns->setText(f.payIns.toText());
    PanelCreditNotes->setText(f.creditNotes.toText());
    PanelGiftVouchers->setText(f.giftVouchers.toText());
    return true;
}

void TFormZRead::UpdateTotals()
{
    if (!m_declaration)
        return;
    const ZDeclaredTotals totals =
        m_declaration->Totals(EditZReadCash->text(), EditZReadCards->text(), EditZReadCheques->text());
    PanelCashCards->setText(totals.cashAndCards);
    PanelCheques->setText(totals.cheques);
    PanelOverallTotal->setText(totals.overall);
}

void TFormZRead::FormShow()
{
    m_declaration->Restart();
    // The drawer opened for the count belongs to the period being closed.
    m_db.SaveNoSale(0, QStringLiteral("Z-Read"));
    if (m_hws.Settings->HWEnabled && m_hws.Drawer)
        m_hws.Drawer->Open();
}

void TFormZRead::FormatDeclared()
{
    for (QLineEdit *field : declarationEdits())
        field->setText(ZDeclaration::FormatDeclared(field->text()));
}

void TFormZRead::KeyIn(const QString &key)
{
    QLineEdit *field = m_activeEdit;
    const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const int length = field->hasSelectedText() ? int(field->selectedText().size()) : 0;
    int caret = 0;
    field->setText(ZDeclaration::KeyIn(field->text(), start, length, key, caret));
    field->setCursorPosition(caret);
    field->setFocus();
    m_hws.ParkCursor();
}

bool TFormZRead::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    // A field reached from the keyboard becomes the keypad's; a tapped one below (the tap gives
    // the focus before the field sees the press).
    if (field && event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
        m_activeEdit = field;
    // A tap on another field makes it the keypad's, all its text selected so that keys replace
    // it; a tap on the field keyed into places the caret as usual.
    if (field && event->type() == QEvent::MouseButtonPress && field != m_activeEdit) {
        m_activeEdit = field;
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        return true;
    }
    return KeyPreviewDialog::eventFilter(watched, event);
}

bool TFormZRead::FormKeyDown(QKeyEvent *event)
{
    return TouchLook::returnPressesEnter(event, ButtonPadEnter) || IgnoreEscape(event);
}

void TFormZRead::ButtonPadDotClick()
{
    if (!m_activeEdit->text().contains(u'.'))
        KeyIn(QStringLiteral("."));
}

void TFormZRead::ButtonPadBackClick()
{
    m_activeEdit->setText(m_activeEdit->text().chopped(m_activeEdit->text().isEmpty() ? 0 : 1));
    m_activeEdit->setCursorPosition(int(m_activeEdit->text().size()));
    m_hws.ParkCursor();
}

void TFormZRead::ButtonPadDelClick()
{
    m_activeEdit->clear();
    m_hws.ParkCursor();
}

void TFormZRead::ButtonPadEnterClick()
{
    const QList<QLineEdit *> fields = declarationEdits();
    int focused = ZDeclaration::NoEdit;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i)->hasFocus())
            focused = i;
    }
    const int next = ZDeclaration::NextEdit(ZDeclaration::Edit(focused), ZDeclaration::Edit(fields.indexOf(m_activeEdit)));
    m_activeEdit = fields.at(next);
    m_activeEdit->selectAll();
    m_activeEdit->setFocus();
    m_hws.ParkCursor();
}

void TFormZRead::ButtonCloseClick()
{
    if (m_hws.Settings->HWEnabled && m_hws.Drawer && m_hws.Drawer->IsOpen()) {
        m_hws.ShowMsg(QStringLiteral("Please close the cash drawer."), QStringLiteral("Message"));
        return;
    }
    reject();
}

void TFormZRead::ButtonConfirmClick()
{
    // Typed input stays as typed; what is no amount is refused before anything is checked.
    for (QLineEdit *field : declarationEdits()) {
        const QString refusal = ZDeclaration::Refusal(field->text());
        if (!refusal.isEmpty()) {
            m_hws.ShowMsg(refusal, QStringLiteral("Message"));
            m_activeEdit = field;
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    FormatDeclared();
    UpdateTotals();
    if (m_declaration->Confirm(EditZReadCash->text(), EditZReadCards->text(), EditZReadCheques->text())
        == ZDeclaration::Outcome::CheckAgain) {
        m_hws.ShowMsg(CheckMessage, QStringLiteral("Message"));
        EditZReadCash->setFocus();
        return;
    }
    hide();
    finishZRead();
}

void TFormZRead::finishZRead()
{
    // A period that cannot be closed is numbered, printed and moved by nothing: it stays open.
    if (!BuildZReport()) {
        reject();
        return;
    }
    MoveSales();
    markFinished(m_hws, m_db, ZReadNo);
    ShowZReport();
    ZReadDone = true;
    accept();
}

bool TFormZRead::BuildZReport()
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait... Querying for Z Read Information..."));
    TakingsFigures takings;
    try {
        takings = ReadTakingsFigures(tillQueryRunner(m_db), m_db.DBQueryLocal1, TakingsTables::zRead());
    } catch (const ReportQueryFailed &) {
        return false;  // shown by the data module
    }
    const ZDeclared declared = {EditZReadFloat->text(), ZDeclaration::ParseAmount(EditZReadCash->text()),
                                ZDeclaration::ParseAmount(EditZReadCards->text()),
                                ZDeclaration::ParseAmount(EditZReadCheques->text())};
    m_report.ShowRows(ZReport::Rows(takings, declared));

    // What the receipt needs from outside the database is asked for before the period is closed.
    QStringList title;
    QStringList cardLines;
    try {
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(title, QString());
        m_hws.AddPDQReport(cardLines, false);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormZRead::SaveZReadReceipt") + TDMHWS::ExceptionMessage(exception),
                      QStringLiteral("Message"));
    }
    // The terminal's report is kept with its command until the close below makes it this Z's.
    m_cardLines = cardLines;
    const bool closed = closePeriod(wait, title, cardLines);
    wait.Close();
    if (!closed)
        return false;
    saveReceiptFile(m_receiptLines);
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintZReadReceipt(ReceiptName());
    return true;
}

bool TFormZRead::closePeriod(TWaitClass &wait, const QStringList &title, const QStringList &cardLines)
{
    const QDateTime when = now();
    ReceiptStamp = ReportLayout::stamp(when);
    SalesMove move(m_db.SessionLocal, m_hws.Settings->TillBranchID, m_hws.Settings->TillPOSID);
    move.busyText = [&wait](const QString &text) { wait.Show(text); };
    move.processEvents = [] { QCoreApplication::processEvents(); };
    try {
        DbTransaction transaction(m_db.SessionLocal);
        ZReadNo = d_CreateNextZReadNo(when);
        if (ZReadNo == 0)
            return false;  // rolled back: nothing numbered
        m_receiptLines = receiptLines(title, ZReadNo, cardLines);
        d_SaveZReadLog(m_receiptLines, ZReadNo);
        if (m_hws.PDQ)
            m_hws.PDQ->CloseZReport(ZReadNo);
        if (m_outside.reached)
            m_outside.reached(ZReadStep::Numbered);
        move.SetAside();
        transaction.commit();
    } catch (const std::exception &exception) {
        // Rolled back whole: no Z number, nothing left the period.
        ZReadNo = 0;
        m_hws.LogException(exception);
        m_hws.ShowMsg(TDMHWS::ExceptionMessage(exception), QStringLiteral("Message"));
        m_hws.ShowMsg(BackupFailed, QStringLiteral("Message"));
        if (m_outside.endProgram)
            m_outside.endProgram();
        return false;
    }
    if (m_outside.reached)
        m_outside.reached(ZReadStep::PeriodClosed);
    return true;
}

int TFormZRead::d_CreateNextZReadNo(const QDateTime &when)
{
    try {
        return ZReadLog::CreateNext(m_db.SessionLocal, m_hws.Settings->TillBranchID, m_hws.Settings->TillPOSID, when);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormZRead::d_CreateNextZReadNo") + TDMHWS::ExceptionMessage(exception),
                      QStringLiteral("Message"));
        return 0;
    }
}

QStringList TFormZRead::receiptLines(const QStringList &title, int zNumber, const QStringList &cardLines) const
{
    return ReadReceipts::ZRead(title, ReceiptStamp, zNumber, m_report.Rows(), cardLines, m_db.FirstName);
}

QString TFormZRead::ReceiptName() const
{
    return ZReadLog::ReceiptName(ReceiptStamp, ZReadNo);
}

void TFormZRead::saveReceiptFile(const QStringList &lines)
{
    try {
        ReceiptFile::Save(m_hws.ReceiptsFolder(QStringLiteral("ZRead")), ReceiptName(), QStringLiteral(".TXT"), lines);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormZRead::SaveZReadReceipt") + TDMHWS::ExceptionMessage(exception),
                      QStringLiteral("Message"));
    }
}

void TFormZRead::SaveZReadReceipt(int zNumber)
{
    QStringList lines;
    try {
        ReceiptStamp = ReportLayout::stamp(now());
        QStringList title;
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(title, QString());
        // The terminal's report of this period, as the Z read obtained it: the terminal would
        // give the next period's now.
        lines = receiptLines(title, zNumber, m_cardLines);
        ReceiptFile::Save(m_hws.ReceiptsFolder(QStringLiteral("ZRead")), ReceiptName(), QStringLiteral(".TXT"), lines);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormZRead::SaveZReadReceipt") + TDMHWS::ExceptionMessage(exception),
                      QStringLiteral("Message"));
        return;
    }
    d_SaveZReadLog(lines, zNumber);
}

void TFormZRead::d_SaveZReadLog(const QStringList &lines, int zNumber)
{
    try {
        ZReadLog::SaveReceipt(m_db.SessionLocal, zNumber, ReadReceipts::Joined(lines));
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormZRead::d_SaveZReadLog") + TDMHWS::ExceptionMessage(exception),
                      QStringLiteral("Message"));
    }
}

void TFormZRead::MakeZReadReceipt()
{
    SaveZReadReceipt(ZReadNo);
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintZReadReceipt(ReceiptName());
}

void TFormZRead::MoveSales()
{
    sendPeriod(m_hws, m_db, m_outside);
}

void TFormZRead::ShowZReport()
{
    Dialogs::exec(m_report);
}

bool finishStoppedZRead(TDMHWS &hws, Till::TDMDB &db, const ZReadOutside &outside)
{
    QList<ZReadLog::Unfinished> stopped;
    try {
        stopped = ZReadLog::FindUnfinished(db.SessionLocal);
    } catch (const std::exception &exception) {
        hws.LogException(exception);
        return false;
    }
    for (const ZReadLog::Unfinished &z : stopped) {
        const QString number = QString::number(z.zNumber);
        const QString name = ZReadLog::ReceiptName(ReportLayout::stamp(z.when), z.zNumber);
        const QString folder = hws.ReceiptsFolder(QStringLiteral("ZRead"));
        // Its receipt file is written just before it prints: a Z read that has one got that far,
        // and is left unfinished only because its mark could not be cleared (the database was
        // locked). Its receipt comes out a second time.
        const bool printedBefore = QFileInfo(folder + name + QStringLiteral(".TXT")).isFile();
        if (printedBefore) {
            hws.ShowMsg(QStringLiteral("Z Read NO: %1 ended, but the till could not note that it had.\n\n"
                                       "Its receipt is printed again as a reprint, and any of its sales not yet "
                                       "copied are copied to BACKOFFICE now.")
                            .arg(number),
                        QStringLiteral("Message"));
        } else {
            hws.ShowMsg(QStringLiteral("Z Read NO: %1 was stopped before it ended.\n\n"
                                       "Its receipt is printed and its sales are copied to BACKOFFICE now.")
                            .arg(number),
                        QStringLiteral("Message"));
            QStringList lines = z.receipt.split(QStringLiteral("\r\n"));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            try {
                ReceiptFile::Save(folder, name, QStringLiteral(".TXT"), lines);
            } catch (const std::exception &exception) {
                hws.LogException(exception);
                hws.ShowMsg(QStringLiteral("TFormZRead::SaveZReadReceipt") + TDMHWS::ExceptionMessage(exception),
                            QStringLiteral("Message"));
            }
        }
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(hws)).PrintZReadReceipt(name);
        sendPeriod(hws, db, outside);
        markFinished(hws, db, z.zNumber);
    }
    return !stopped.isEmpty();
}

bool runZRead(TDMHWS &hws, Till::TDMDB &db, const ZReadOutside &outside, QWidget *parent)
{
    TFormZReadReport report(hws, parent);
    TFormZRead form(hws, db, report, outside, parent);
    return form.Run();
}
