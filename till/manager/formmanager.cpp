#include "till/manager/formmanager.h"

#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/formgetvalue.h"
#include "till/foundation/formsimplelist.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/reasonlist.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/touchlook.h"
#include "till/manager/drawerreceipt.h"
#include "till/manager/formconfig.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString Caption = QStringLiteral("Message");
constexpr int FunctionKeySize = 130;

// A large function key of the menu: its picture over its name.
QAbstractButton *functionKey(QWidget *parent, const QString &objectName, QStyle::StandardPixmap picture,
                             const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(64, 64));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFont(Look::verdana(16, true));
    button->setFixedSize(FunctionKeySize, FunctionKeySize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TFormManager::TFormManager(TDMHWS &hws, Till::TDMDB &db, ManagerWindows windows, QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_hws(hws)
    , m_db(db)
    , m_windows(std::move(windows))
{
    setObjectName(QStringLiteral("FormManager"));
    setWindowTitle(QStringLiteral("Manager"));
    TouchLook::dialogFrame(this);
    setFixedSize(562, 545);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Manager"), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *keys = new QGridLayout;
    keys->setContentsMargins(40, 20, 40, 20);
    keys->setSpacing(16);
    ButtonJournal = functionKey(this, QStringLiteral("ButtonJournal"), QStyle::SP_FileDialogDetailedView,
                                QStringLiteral("Journal"));
    ButtonPayout = functionKey(this, QStringLiteral("ButtonPayout"), QStyle::SP_ArrowUp, QStringLiteral("Pay Out"));
    ButtonPayin = functionKey(this, QStringLiteral("ButtonPayin"), QStyle::SP_ArrowDown, QStringLiteral("Pay In"));
    ButtonNoSale = functionKey(this, QStringLiteral("ButtonNoSale"), QStyle::SP_DialogOpenButton,
                               QStringLiteral("No Sale"));
    ButtonXRead = functionKey(this, QStringLiteral("ButtonXRead"), QStyle::SP_FileDialogContentsView,
                              QStringLiteral("X Read"));
    ButtonXZConfig = functionKey(this, QStringLiteral("ButtonXZConfig"), QStyle::SP_FileDialogListView,
                                 QStringLiteral("X/Z Config"));
    ButtonZRead = functionKey(this, QStringLiteral("ButtonZRead"), QStyle::SP_DialogSaveButton,
                              QStringLiteral("Z Read"));
    keys->addWidget(ButtonJournal, 0, 0);
    keys->addWidget(ButtonPayout, 0, 1);
    keys->addWidget(ButtonPayin, 0, 2);
    keys->addWidget(ButtonNoSale, 1, 1);
    keys->addWidget(ButtonXRead, 2, 0);
    keys->addWidget(ButtonXZConfig, 2, 1);
    keys->addWidget(ButtonZRead, 2, 2);
    layout->addLayout(keys, 1);

    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormManager::ButtonCloseClick);
    connect(ButtonJournal, &QAbstractButton::clicked, this, &TFormManager::ButtonJournalClick);
    connect(ButtonPayout, &QAbstractButton::clicked, this, &TFormManager::ButtonPayoutClick);
    connect(ButtonPayin, &QAbstractButton::clicked, this, &TFormManager::ButtonPayinClick);
    connect(ButtonNoSale, &QAbstractButton::clicked, this, &TFormManager::ButtonNoSaleClick);
    connect(ButtonXRead, &QAbstractButton::clicked, this, &TFormManager::ButtonXReadClick);
    connect(ButtonXZConfig, &QAbstractButton::clicked, this, &TFormManager::ButtonXZConfigClick);
    connect(ButtonZRead, &QAbstractButton::clicked, this, &TFormManager::ButtonZReadClick);
}

void TFormManager::Execute()
{
    Dialogs::exec(*this);
}

void TFormManager::ButtonCloseClick()
{
    accept();
}

// ---- drawer operations ----

QStringList TFormManager::reasonItems(const QString &type)
{
    return ReasonList::Items(m_db.SessionLocal, reasonRunner(), type);
}

ReasonList::Runner TFormManager::reasonRunner()
{
    return [this](const QString &sql, const DbParams &values, DbQuery &query) { return m_db.RunQuery(sql, values, query); };
}

std::optional<TFormManager::Reason> TFormManager::chooseReason(const QString &type, const QStringList &items,
                                                               const QString &title)
{
    TFormSimpleList list(m_hws, this);
    list.Items() = items;
    list.SetTitle(title);
    // Yes with nothing selected counts as Cancel.
    if (!list.Execute() || list.GetSelectedText().isEmpty())
        return std::nullopt;
    // The event keeps the reason's name as stored, read by its ID: the list's text is for display.
    const QString id = list.GetSelectedValue();
    const std::optional<QString> name = ReasonList::Name(m_db.SessionLocal, reasonRunner(), type, id);
    if (!name)
        return std::nullopt;
    return Reason{id.toInt(), *name};
}

void TFormManager::ButtonNoSaleClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("No Sale"), true))
        return;
    try {
        const QStringList items = reasonItems(QStringLiteral("NOSALE"));
        if (items.isEmpty()) {
            m_hws.ShowMsg(QStringLiteral("There are no No Sale Reasons."), Caption);
            return;
        }
        const std::optional<Reason> reason = chooseReason(QStringLiteral("NOSALE"), items, QStringLiteral("No Sale"));
        if (!reason)
            return;
        // No recorded event: no file, no drawer, no print (the data module has said why).
        const QString number = m_db.SaveNoSale(reason->id, reason->name);
        if (number.isEmpty())
            return;
        d_SaveNoSaleReceipt(number, reason->name);
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintNoSaleReceipt(number);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
    }
}

void TFormManager::ButtonPayoutClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("Pay out"), true))
        return;
    pay({QStringLiteral("PAYOUT"), QStringLiteral("There are no Payout Reasons."), QStringLiteral("Payout Amount"),
         QStringLiteral("Payout"), true});
}

void TFormManager::ButtonPayinClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("Pay in"), true))
        return;
    pay({QStringLiteral("PAYIN"), QStringLiteral("There are no Payin Reasons."), QStringLiteral("Payin Amount"),
         QStringLiteral("Payin"), false});
}

void TFormManager::pay(const Payment &payment)
{
    try {
        const QStringList items = reasonItems(payment.type);
        if (items.isEmpty()) {
            m_hws.ShowMsg(payment.noneMessage, Caption);
            return;
        }
        // The amount first (the keypad refuses 0), then the reason.
        if (!AskAmount(payment.keypadTitle, QStringLiteral("Amount:"), false))
            return;
        const std::optional<Reason> reason = chooseReason(payment.type, items, payment.listTitle);
        if (!reason)
            return;
        // The sign comes from the operation alone.
        if (payment.negative)
            Amount = Money() - Amount;
        const QString number = m_db.SavePayoutPayIn(payment.type, reason->id, Amount, reason->name);
        if (number.isEmpty())
            return;
        d_SavePayoutPayInReceipt(payment.type, number, Amount, reason->name);
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintPayReceipt(payment.type, number);
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
    }
}

bool TFormManager::AskAmount(const QString &title, const QString &label, bool allowZero)
{
    try {
        TFormGetValue keypad(m_hws, this);
        keypad.SetCaptions(title, label);
        if (!keypad.ExecuteMoney(allowZero))
            return false;
        Amount = keypad.GetCurrency(true);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TFormManager::d_SaveNoSaleReceipt(const QString &number, const QString &reason)
{
    try {
        QStringList title;
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(title, QString());
        ReceiptFile::Save(m_hws.ReceiptsFolder(QStringLiteral("NoSale")), number, QStringLiteral(".TXT"),
                          DrawerReceipt::NoSaleLines(title, reason, m_db.FirstName));
        return true;
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormManager::d_SaveNoSaleReceipt") + TDMHWS::ExceptionMessage(exception), Caption);
        return false;
    }
}

bool TFormManager::d_SavePayoutPayInReceipt(const QString &type, const QString &number, const Money &amount,
                                            const QString &reason)
{
    try {
        QStringList title;
        ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(title, type);
        ReceiptFile::Save(m_hws.ReceiptsFolder(type), number, QStringLiteral(".txt"),
                          DrawerReceipt::PayLines(title, reason, amount, m_db.FirstName));
        return true;
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(TDMHWS::ExceptionMessage(exception), Caption);
        return false;
    }
}

// ---- the other windows ----

template<typename Call>
void TFormManager::guarded(Call call, bool show)
{
    try {
        call();
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        if (show)
            m_hws.ShowMsg(TDMHWS::ExceptionMessage(exception), Caption);
    }
}

void TFormManager::ButtonJournalClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("Journal"), true))
        return;
    if (m_windows.openJournal)
        guarded([this] { m_windows.openJournal(this); }, false);
}

void TFormManager::ButtonXReadClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("X-Read"), true))
        return;
    if (m_windows.openXRead)
        guarded([this] { m_windows.openXRead(this); }, true);
}

void TFormManager::ButtonXZConfigClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("X/Z Config"), true))
        return;
    guarded(
        [this] {
            TFormConfig config(this);
            config.Execute(m_hws.Settings->GetDataPath());
        },
        false);
}

void TFormManager::ButtonZReadClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("Z-Read"), true))
        return;
    if (m_windows.runZRead)
        guarded([this] { ZReadDone = m_windows.runZRead(this); }, true);
    // A Z read that was done closes the menu: the sale screen signs the cashier off.
    if (ZReadDone)
        ButtonCloseClick();
}
