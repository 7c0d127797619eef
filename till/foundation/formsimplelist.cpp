#include "till/foundation/formsimplelist.h"

#include "core/nameid.h"
#include "platform/messages/messages.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int PageStep = 9;

} // namespace

TFormSimpleList::TFormSimpleList(TDMHWS &hws, QWidget *parent)
    : KeyPreviewDialog(parent)
    , m_hws(hws)
{
    setObjectName(QStringLiteral("FormSimpleList"));
    TouchLook::dialogFrame(this);
    setFixedSize(713, 641);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Look::fillBackground(Panel1, Look::paleBlue());
    outer->addWidget(Panel1);
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 12);

    PanelTop = TouchLook::titlePanel(Panel1, QStringLiteral("PanelTop"), QString(), 95);
    PanelMinus = new QLabel(QStringLiteral("-"), PanelTop);
    PanelMinus->setObjectName(QStringLiteral("PanelMinus"));
    PanelMinus->setFixedSize(TouchLook::KeySize, TouchLook::KeySize);
    PanelMinus->setAlignment(Qt::AlignCenter);
    PanelMinus->setFont(Look::verdana(48, true));
    PanelMinus->setStyleSheet(QStringLiteral("QLabel { background: red; color: white; }"));
    PanelMinus->hide();
    ButtonClose = TouchLook::closeKey(PanelTop, PanelMinus);
    layout->addWidget(PanelTop);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(12, 12, 12, 0);
    ListBoxS = new QListWidget(Panel1);
    ListBoxS->setObjectName(QStringLiteral("ListBoxS"));
    ListBoxS->setFont(Look::verdana(35));
    ListBoxS->setFixedHeight(425);
    ListBoxS->setSelectionMode(QAbstractItemView::SingleSelection);
    TouchLook::highlightFocus(ListBoxS);
    middle->addWidget(ListBoxS, 1);
    auto *paging = new QVBoxLayout;
    ButtonUp = TouchLook::pictureKey(Panel1, QStringLiteral("ButtonUp"), style()->standardIcon(QStyle::SP_ArrowUp),
                                     QStringLiteral("Up"));
    ButtonDown = TouchLook::pictureKey(Panel1, QStringLiteral("ButtonDown"),
                                       style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Down"));
    paging->addWidget(ButtonUp);
    paging->addStretch();
    paging->addWidget(ButtonDown);
    middle->addLayout(paging);
    layout->addLayout(middle);

    auto *answers = new QHBoxLayout;
    ButtonYes = TouchLook::pictureKey(Panel1, QStringLiteral("ButtonYes"),
                                      style()->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("Yes"));
    ButtonNo = TouchLook::pictureKey(Panel1, QStringLiteral("ButtonNo"), style()->standardIcon(QStyle::SP_DialogNoButton),
                                     QStringLiteral("No"));
    answers->addStretch();
    answers->addWidget(ButtonYes);
    answers->addSpacing(100);
    answers->addWidget(ButtonNo);
    answers->addStretch();
    layout->addStretch();
    layout->addLayout(answers);

    connect(ButtonUp, &QAbstractButton::clicked, this, &TFormSimpleList::ButtonUpClick);
    connect(ButtonDown, &QAbstractButton::clicked, this, &TFormSimpleList::ButtonDownClick);
    connect(ButtonYes, &QAbstractButton::clicked, this, &TFormSimpleList::ButtonYesClick);
    connect(ButtonNo, &QAbstractButton::clicked, this, &TFormSimpleList::ButtonNoClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormSimpleList::ButtonNoClick);
}

void TFormSimpleList::SetTitle(const QString &text)
{
    PanelTop->setText(text);
    setWindowTitle(text);
}

void TFormSimpleList::ShowMinus(bool show)
{
    PanelMinus->setVisible(show);
}

bool TFormSimpleList::Execute()
{
    ListBoxS->clear();
    ListBoxS->addItems(m_items);
    if (ListBoxS->count() > 0)
        selectRow(0);
    return Dialogs::exec(*this) == QDialog::Accepted;
}

void TFormSimpleList::selectRow(int row)
{
    ListBoxS->setCurrentRow(row);
    ListBoxS->scrollToItem(ListBoxS->currentItem());
}

QString TFormSimpleList::GetSelectedText() const
{
    const QListWidgetItem *item = ListBoxS->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QString TFormSimpleList::GetSelectedName() const
{
    // A line without "=" is no NAME=value pair: it has no name.
    return NameIdItem::parse(GetSelectedText()).name;
}

QString TFormSimpleList::GetSelectedValue() const
{
    return NameIdItem::parse(GetSelectedText()).value;
}

void TFormSimpleList::ButtonUpClick()
{
    if (ListBoxS->count() > 0)
        selectRow(qMax(0, ListBoxS->currentRow() - PageStep));
    ListBoxS->setFocus();
    m_hws.ParkCursor();
}

void TFormSimpleList::ButtonDownClick()
{
    if (ListBoxS->count() > 0)
        selectRow(qMin(ListBoxS->count() - 1, qMax(0, ListBoxS->currentRow() + PageStep)));
    ListBoxS->setFocus();
    m_hws.ParkCursor();
}

void TFormSimpleList::ButtonYesClick()
{
    accept();
}

void TFormSimpleList::ButtonNoClick()
{
    reject();
}

void TFormSimpleList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ListBoxS->count() > 0)
        ListBoxS->setFocus();
}
