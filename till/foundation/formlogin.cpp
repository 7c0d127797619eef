#include "till/foundation/formlogin.h"

#include "platform/messages/messages.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/stafflogin.h"
#include "till/foundation/touchlook.h"
#include "till/foundation/windowkeys.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const TagProperty = "tag";

// Card numbers are digits 0 to 9, as the reader sends them.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

TFormLogin::TFormLogin(Till::TDMDB &db, QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Vextor Login"));
    // Names, passwords and swiped card numbers are all typed in.
    markWindowKeys(*this, WindowKeys::Text);
    TouchLook::dialogFrame(this);
    setFixedSize(753, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Vextor Login"), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(24, 12, 24, 0);
    layout->addLayout(body, 1);

    auto *fields = new QVBoxLayout;
    Label3 = new QLabel(QStringLiteral("User/Card:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    EditUser = new QLineEdit(this);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    Label1 = new QLabel(QStringLiteral("Password:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditPass = new QLineEdit(this);
    EditPass->setObjectName(QStringLiteral("EditPass"));
    TouchLook::passwordStars(EditPass);
    for (QLabel *label : {Label3, Label1})
        label->setFont(Look::verdana(29, true));
    for (QLineEdit *edit : {EditUser, EditPass}) {
        edit->setFont(Look::verdana(35));
        edit->setValidator(new UpperCaseValidator(edit));
        connect(TouchLook::highlightFocus(edit), &FocusColour::entered, this,
                [this, edit] { m_activeEdit = edit; });
    }
    fields->addStretch();
    fields->addWidget(Label3);
    fields->addWidget(EditUser);
    fields->addSpacing(12);
    fields->addWidget(Label1);
    fields->addWidget(EditPass);
    fields->addStretch();
    body->addLayout(fields, 1);
    body->addSpacing(24);

    auto *pad = new QGridLayout;
    pad->setSpacing(4);
    ButtonPad = TouchLook::digitKeys(this, pad);
    ButtonPadDel = TouchLook::key(this, QStringLiteral("ButtonPadDel"), QStringLiteral("Del"));
    ButtonEnter = TouchLook::key(this, QStringLiteral("ButtonEnter"), QStringLiteral("Enter"));
    pad->addWidget(ButtonPadDel, 3, 2);
    pad->addWidget(ButtonEnter, 4, 0, 1, 3, Qt::AlignHCenter);
    body->addLayout(pad);

    SetKeypadTags();
    for (QAbstractButton *button : std::as_const(ButtonPad)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { ButtonPad0Click(button->property(TagProperty).toInt()); });
    }
    connect(ButtonPadDel, &QAbstractButton::clicked, this, &TFormLogin::ButtonPadDelClick);
    connect(ButtonEnter, &QAbstractButton::clicked, this, &TFormLogin::ButtonEnterClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormLogin::ButtonCloseClick);
    m_activeEdit = EditUser;
}

void TFormLogin::focusEdit(QLineEdit *edit)
{
    edit->setFocus();
    m_activeEdit = edit;
}

void TFormLogin::SetKeypadTags()
{
    for (int index = 0; index < ButtonPad.size(); ++index)
        ButtonPad[index]->setProperty(TagProperty, index);
}

bool TFormLogin::Execute()
{
    ClearEdits();
    m_db.ClearUser();
    Dialogs::exec(*this);
    return !m_db.UserID.isEmpty();
}

void TFormLogin::ClearEdits()
{
    EditUser->clear();
    EditPass->clear();
    m_cardPassword.clear();
    m_cardRecognised = false;
    m_cardSwiped = false;
    m_userRun.broken();
    m_activeEdit = EditUser;
}

bool TFormLogin::CheckStaffCard()
{
    if (!m_cardSwiped || !StaffLogin::IsCardEntry(EditUser->text()))
        return true;
    const std::optional<StaffCard> card = StaffLogin(m_db).FindCard(EditUser->text());
    if (card) {
        EditUser->setText(card->UserName);
        m_cardPassword = card->Password;
        m_cardRecognised = true;
        return true;
    }
    ClearEdits();
    m_db.HWS().ShowMsg(QStringLiteral("Card number was not recognised."), QStringLiteral("Message"));
    focusEdit(EditUser);
    return false;
}

bool TFormLogin::CheckUserPassword()
{
    const QString userName = EditUser->text();
    const QString password = m_cardRecognised ? m_cardPassword : EditPass->text();
    if (userName.isEmpty()) {
        ClearEdits();
        focusEdit(EditUser);
        return false;
    }
    if (password.isEmpty()) {
        ClearEdits();
        focusEdit(EditPass);
        return false;
    }
    const std::optional<StaffUser> user = StaffLogin(m_db).CheckUserPassword(userName, password);
    if (!user)
        return false;
    ClearEdits();
    m_db.UserID = user->UserID;
    m_db.UserName = user->UserName;
    m_db.SecurityLevel = user->SecurityLevel;
    m_db.FirstName = user->FirstName;
    return true;
}

void TFormLogin::TryLogin()
{
    if (!CheckStaffCard())
        return;
    if (CheckUserPassword()) {
        accept();
        return;
    }
    ClearEdits();
    focusEdit(EditUser);
    m_db.HWS().ShowMsg(QStringLiteral("Incorrect login details.\n\nPlease try again."), QStringLiteral("Message"));
}

void TFormLogin::followUserKeys(const QKeyEvent *event)
{
    if (TouchLook::isReturn(event))
        return;
    const QString text = event->text();
    if (text.size() == 1 && isAsciiDigit(text.at(0)) && !event->isAutoRepeat())
        m_userRun.typed(qint64(event->timestamp()), EditUser->text().isEmpty());
    else
        m_userRun.broken();
}

bool TFormLogin::EditUserKeyPress(QKeyEvent *event)
{
    if (!TouchLook::isReturn(event))
        return false;
    const QString entry = EditUser->text();
    const bool swiped = StaffLogin::IsCardEntry(entry) && m_userRun.endsAt(qint64(event->timestamp()))
        && std::all_of(entry.cbegin(), entry.cend(), isAsciiDigit);
    if (!swiped)
        return false;
    // A swiped card logs in from the user field; a typed entry goes on to the password.
    m_cardSwiped = true;
    TryLogin();
    return true;
}

void TFormLogin::ButtonPad0Click(int tag)
{
    QLineEdit *edit = m_activeEdit ? m_activeEdit : EditUser;
    if (edit == EditUser)
        m_userRun.broken();
    edit->setText(edit->text() + (tag == 10 ? QStringLiteral("00") : QString::number(tag)));
    edit->setCursorPosition(edit->text().size());
    m_db.HWS().ParkCursor();
}

void TFormLogin::ButtonPadDelClick()
{
    if (m_activeEdit)
        m_activeEdit->clear();
    if (m_activeEdit == EditUser)
        m_userRun.broken();
    m_db.HWS().ParkCursor();
}

void TFormLogin::ButtonEnterClick()
{
    QWidget *focused = focusWidget();
    if (focused == EditUser)
        focusEdit(EditPass);
    else if (focused == EditPass)
        TryLogin();
    m_db.HWS().ParkCursor();
}

void TFormLogin::ButtonCloseClick()
{
    reject();
}

void TFormLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusEdit(EditUser);
}

bool TFormLogin::FormKeyDown(QKeyEvent *event)
{
    if (focusWidget() == EditUser) {
        followUserKeys(event);
        if (EditUserKeyPress(event))
            return true;
    }
    return TouchLook::returnPressesEnter(event, ButtonEnter) || IgnoreEscape(event);
}
