#include "distribution/harvester/formtills.h"

#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "platform/files/paths.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *flatButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setMinimumWidth(110);
    return button;
}

} // namespace

TFormTills::TFormTills(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormTills"));
    setWindowTitle(QStringLiteral("Till Names"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, vclColour(PaleBlue));
    setPalette(colours);
    setFont(QFont(QStringLiteral("Verdana"), 10));

    auto *layout = new QVBoxLayout(this);
    PanelTop = new QLabel(QStringLiteral("Till Names"), this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setAlignment(Qt::AlignCenter);
    PanelTop->setAutoFillBackground(true);
    PanelTop->setStyleSheet(QStringLiteral("background-color: white;"));
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPixelSize(29);
    titleFont.setBold(true);
    PanelTop->setFont(titleFont);
    PanelTop->setMinimumHeight(50);
    layout->addWidget(PanelTop);

    auto *fields = new QGridLayout;
    EditTillName = new QLineEdit(this);
    EditTillName->setObjectName(QStringLiteral("EditTillName"));
    EditTillDir = new QLineEdit(this);
    EditTillDir->setObjectName(QStringLiteral("EditTillDir"));
    EditTillDir->setMinimumWidth(360);
    fields->addWidget(new QLabel(QStringLiteral("Till Name:"), this), 0, 0);
    fields->addWidget(EditTillName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Share Path:"), this), 1, 0);
    fields->addWidget(EditTillDir, 1, 1);
    layout->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    SpeedButtonAdd = flatButton(this, QStringLiteral("SpeedButtonAdd"), QStringLiteral("Add"));
    SpeedButtonEdit = flatButton(this, QStringLiteral("SpeedButtonEdit"), QStringLiteral("Edit"));
    SpeedButtonDelete = flatButton(this, QStringLiteral("SpeedButtonDelete"), QStringLiteral("Delete"));
    SpeedButtonClearAll = flatButton(this, QStringLiteral("SpeedButtonClearAll"), QStringLiteral("Clear All"));
    for (QToolButton *button : {SpeedButtonAdd, SpeedButtonEdit, SpeedButtonDelete, SpeedButtonClearAll})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    ListBoxTills = new QListWidget(this);
    ListBoxTills->setObjectName(QStringLiteral("ListBoxTills"));
    ListBoxTills->setMinimumHeight(200);
    layout->addWidget(ListBoxTills);

    auto *closing = new QHBoxLayout;
    closing->addStretch();
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    closing->addWidget(BitBtnOK);
    closing->addWidget(BitBtnCancel);
    layout->addLayout(closing);

    connect(ListBoxTills, &QListWidget::itemClicked, this, &TFormTills::ListBoxTillsClick);
    connect(SpeedButtonAdd, &QToolButton::clicked, this, &TFormTills::SpeedButtonAddClick);
    connect(SpeedButtonEdit, &QToolButton::clicked, this, &TFormTills::SpeedButtonEditClick);
    connect(SpeedButtonDelete, &QToolButton::clicked, this, &TFormTills::SpeedButtonDeleteClick);
    connect(SpeedButtonClearAll, &QToolButton::clicked, this, &TFormTills::SpeedButtonClearAllClick);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    EditTillName->installEventFilter(this);
}

void TFormTills::showEvent(QShowEvent *event)
{
    // A read error leaves the list empty; the main window has reported it when it loaded.
    if (!m_list.load(Paths::join(m_pollFolder, TillList::FileName)))
        m_list = TillList();
    refresh(-1);
    EditTillName->clear();
    EditTillDir->clear();
    QDialog::showEvent(event);
}

bool TFormTills::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditTillName && event->type() == QEvent::FocusOut)
        EditTillNameExit();
    return QDialog::eventFilter(watched, event);
}

void TFormTills::ListBoxTillsClick()
{
    const int selected = ListBoxTills->currentRow();
    if (selected < 0)
        return;
    EditTillName->setText(m_list.tillName(selected));
    EditTillDir->setText(m_list.tillShare(selected));
}

void TFormTills::EditTillNameExit()
{
    if (EditTillDir->text().isEmpty() && !EditTillName->text().isEmpty())
        EditTillDir->setText(TillList::defaultShare(EditTillName->text()));
}

void TFormTills::SpeedButtonAddClick()
{
    const QString refusal = m_list.add(EditTillName->text(), EditTillDir->text());
    refuse(refusal);
    if (refusal.isEmpty())
        refresh(ListBoxTills->currentRow());
}

void TFormTills::SpeedButtonEditClick()
{
    const int selected = ListBoxTills->currentItem() && ListBoxTills->currentItem()->isSelected() ? ListBoxTills->currentRow() : -1;
    const QString refusal = m_list.edit(selected, EditTillName->text(), EditTillDir->text());
    refuse(refusal);
    if (refusal.isEmpty())
        refresh(selected);
}

void TFormTills::SpeedButtonDeleteClick()
{
    const int selected = ListBoxTills->currentItem() && ListBoxTills->currentItem()->isSelected() ? ListBoxTills->currentRow() : -1;
    const QString refusal = m_list.remove(selected);
    refuse(refusal);
    if (refusal.isEmpty())
        refresh(selected < m_list.count() ? selected : -1);
}

void TFormTills::SpeedButtonClearAllClick()
{
    if (m_list.count() == 0) {
        refuse(m_list.clear());
        return;
    }
    if (Office::DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to clear all Tills?"))) {
        m_list.clear();
        refresh(-1);
    }
}

void TFormTills::refresh(int selected)
{
    ListBoxTills->clear();
    ListBoxTills->addItems(m_list.lines());
    if (selected >= 0 && selected < m_list.count())
        ListBoxTills->setCurrentRow(selected);
    else
        ListBoxTills->setCurrentRow(-1);
}

void TFormTills::refuse(const QString &refusal)
{
    if (!refusal.isEmpty())
        Office::DMDB->ShowMsg(refusal);
}
