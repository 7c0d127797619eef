#include "till/sale/checkout/tenderpanel.h"

#include "till/foundation/fittedtext.h"
#include "till/foundation/touchlook.h"
#include "till/sale/checkout/tendergrid.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int CellPadding = 4;  // the style's room either side of a cell's text

QTableWidgetItem *cellItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    // White cells, black text on one line, vertically centred.
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setBackground(Qt::white);
    item->setForeground(Qt::black);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

TenderPanel::TenderPanel(QObject *parent)
    : QObject(parent)
{
}

void TenderPanel::BuildPanel(QFrame *panelTenders)
{
    PanelTenders = panelTenders;
    auto *layout = new QVBoxLayout(PanelTenders);
    layout->setContentsMargins(4, 4, 4, 4);

    StringGridTenders = new QTableWidget(0, 2, PanelTenders);
    StringGridTenders->setObjectName(QStringLiteral("StringGridTenders"));
    StringGridTenders->horizontalHeader()->hide();
    StringGridTenders->verticalHeader()->hide();
    StringGridTenders->verticalHeader()->setDefaultSectionSize(48);
    StringGridTenders->setFont(Look::verdana(24, true));
    StringGridTenders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridTenders->setSelectionMode(QAbstractItemView::NoSelection);
    StringGridTenders->setFocusPolicy(Qt::NoFocus);
    StringGridTenders->setShowGrid(true);
    layout->addWidget(StringGridTenders, 1);

    ButtonTendUp = TouchLook::saleKey(PanelTenders, QStringLiteral("ButtonTendUp"), QStringLiteral("Up"));
    ButtonTendDown = TouchLook::saleKey(PanelTenders, QStringLiteral("ButtonTendDown"), QStringLiteral("Down"));
    ButtonVoidTend = TouchLook::saleKey(PanelTenders, QStringLiteral("ButtonVoidTend"), QStringLiteral("Void\nTenders"));
    auto *outstandingLabel = new QLabel(QStringLiteral("To Pay"), PanelTenders);
    outstandingLabel->setFont(Look::verdana(24, true));
    PanelTendSubTotal = new FittedLabel(QStringLiteral("0.00"), PanelTenders);
    PanelTendSubTotal->setObjectName(QStringLiteral("PanelTendSubTotal"));
    PanelTendSubTotal->setFont(Look::verdana(40, true));
    PanelTendSubTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long amount takes the room there is, drawn smaller when it must be: it never widens
    // the sale screen and is never cut.
    // The amount to pay on a row of its own above the keys, so the panel is no wider than
    // the sale grid it replaces.
    auto *outstanding = new QHBoxLayout;
    outstanding->addWidget(outstandingLabel);
    outstanding->addStretch();
    outstanding->addWidget(PanelTendSubTotal);
    layout->addLayout(outstanding);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ButtonTendUp);
    bottom->addWidget(ButtonTendDown);
    bottom->addWidget(ButtonVoidTend);
    bottom->addStretch();
    layout->addLayout(bottom);
    ButtonVoidTend->hide();

    connect(ButtonTendUp, &QAbstractButton::clicked, this, &TenderPanel::ButtonTendUpClick);
    connect(ButtonTendDown, &QAbstractButton::clicked, this, &TenderPanel::ButtonTendDownClick);
}

void TenderPanel::BuildKeys(QWidget *parent, QBoxLayout *keyPanel)
{
    ButtonTendCash = TouchLook::saleKey(parent, QStringLiteral("ButtonTendCash"), QStringLiteral("Cash"));
    ButtonTendCheq = TouchLook::saleKey(parent, QStringLiteral("ButtonTendCheq"), QStringLiteral("Cheque"));
    ButtonTendCard = TouchLook::saleKey(parent, QStringLiteral("ButtonTendCard"), QStringLiteral("Card"));
    ButtonTendCNote = TouchLook::saleKey(parent, QStringLiteral("ButtonTendCNote"), QStringLiteral("Credit\nNote"));
    ButtonTendGiftV = TouchLook::saleKey(parent, QStringLiteral("ButtonTendGiftV"), QStringLiteral("Gift\nVoucher"));
    ButtonFCash50 = TouchLook::saleKey(parent, QStringLiteral("ButtonFCash50"), QStringLiteral("50"));
    ButtonFCash20 = TouchLook::saleKey(parent, QStringLiteral("ButtonFCash20"), QStringLiteral("20"));
    ButtonFCash10 = TouchLook::saleKey(parent, QStringLiteral("ButtonFCash10"), QStringLiteral("10"));
    ButtonFCash5 = TouchLook::saleKey(parent, QStringLiteral("ButtonFCash5"), QStringLiteral("5"));
    // Two rows, each no wider than the sale screen's key panel: the tenders, then the notes.
    for (const QList<QAbstractButton *> &keys :
         {QList<QAbstractButton *>{ButtonTendCash, ButtonTendCheq, ButtonTendCard, ButtonTendCNote, ButtonTendGiftV},
          QList<QAbstractButton *>{ButtonFCash50, ButtonFCash20, ButtonFCash10, ButtonFCash5}}) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        for (QAbstractButton *key : keys)
            row->addWidget(key);
        row->addStretch();
        keyPanel->addLayout(row);
    }
}

void TenderPanel::Show(const TenderGrid &grid, const Money &outstanding)
{
    if (StringGridTenders) {
        StringGridTenders->setRowCount(grid.rowCount());
        for (int row = 0; row < grid.rowCount(); ++row) {
            StringGridTenders->setItem(row, 0, cellItem(grid.row(row).label, Qt::AlignLeft));
            QTableWidgetItem *amount = cellItem(grid.amountText(row), Qt::AlignRight);
            // An amount wider than its column is drawn smaller, never cut.
            amount->setFont(
                FittedText::fontFor(StringGridTenders->font(), amount->text(), AmountWidth - 2 * CellPadding));
            StringGridTenders->setItem(row, 1, amount);
        }
    }
    if (PanelTendSubTotal)
        PanelTendSubTotal->setText(outstanding.toText());
}

void TenderPanel::ShowTenders(bool flag)
{
    if (!PanelTenders)
        return;
    Look::fillBackground(PanelTenders, Qt::white);
    PanelTenders->setVisible(flag);
    ButtonVoidTend->setVisible(flag);
    StringGridTenders->setColumnWidth(0, LabelWidth);
    StringGridTenders->setColumnWidth(1, AmountWidth);
}

void TenderPanel::moveCurrentRow(int rows)
{
    if (!StringGridTenders || StringGridTenders->rowCount() == 0)
        return;
    const int row = qBound(0, StringGridTenders->currentRow() + rows, StringGridTenders->rowCount() - 1);
    StringGridTenders->setCurrentCell(row, 0);
    StringGridTenders->scrollToItem(StringGridTenders->item(row, 0));
}

void TenderPanel::ButtonTendUpClick()
{
    moveCurrentRow(-PageRows);
}

void TenderPanel::ButtonTendDownClick()
{
    moveCurrentRow(PageRows);
}
