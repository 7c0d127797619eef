#include "till/sale/checkout/formpapermoney.h"

#include "platform/messages/messages.h"
#include "till/foundation/touchlook.h"
#include "till/foundation/windowkeys.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

TFormPaperMoney::TFormPaperMoney(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPaperMoney"));
    // Serial numbers are typed or scanned in here.
    markWindowKeys(*this, WindowKeys::Text);
    setWindowTitle(QStringLiteral("Paper Money"));
    TouchLook::dialogFrame(this);
    setFixedSize(620, 330);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Credit Note"), 80);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    EditNo = new QLineEdit(this);
    EditNo->setObjectName(QStringLiteral("EditNo"));
    EditNo->setFont(Look::verdana(36, true));
    EditNo->setMinimumHeight(70);
    EditNo->installEventFilter(this);
    TouchLook::highlightFocus(EditNo);
    auto *edit = new QHBoxLayout;
    edit->setContentsMargins(30, 24, 30, 24);
    edit->addWidget(EditNo);
    layout->addLayout(edit, 1);

    ButtonYes = TouchLook::pictureKey(this, QStringLiteral("ButtonYes"), style()->standardIcon(QStyle::SP_DialogYesButton),
                                      QStringLiteral("Yes"));
    ButtonNo = TouchLook::pictureKey(this, QStringLiteral("ButtonNo"), style()->standardIcon(QStyle::SP_DialogNoButton),
                                     QStringLiteral("No"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonYes);
    buttons->addSpacing(100);
    buttons->addWidget(ButtonNo);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(ButtonYes, &QAbstractButton::clicked, this, &TFormPaperMoney::ButtonYesClick);
    connect(ButtonNo, &QAbstractButton::clicked, this, &TFormPaperMoney::ButtonNoClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormPaperMoney::ButtonCloseClick);
}

std::optional<QString> TFormPaperMoney::Execute(const QString &title)
{
    PanelTop->setText(title);
    FormShow();
    Dialogs::exec(*this);
    if (!Accepted)
        return std::nullopt;
    return EditNo->text().trimmed();
}

void TFormPaperMoney::FormShow()
{
    Accepted = false;
    EditNo->clear();
    EditNo->setFocus();
}

bool TFormPaperMoney::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditNoKeyPress(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPaperMoney::EditNoKeyPress(int key)
{
    // Enter (a scanner ends with it) is Yes once there is a number.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !EditNo->text().isEmpty())
        ButtonYesClick();
}

void TFormPaperMoney::ButtonYesClick()
{
    Accepted = true;
    accept();
}

void TFormPaperMoney::ButtonNoClick()
{
    Accepted = false;
    QDialog::reject();
}
