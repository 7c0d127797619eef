#include "office/framework/pickdialogs/formreturnssearchresults.h"

#include "common/forms/look.h"
#include "office/framework/pickdialogs/dialoglook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormReturnsSearchResults::TFormReturnsSearchResults(Build build, QWidget *parent)
    : QDialog(parent)
{
    DialogLook::dialogFrame(this, QStringLiteral("FormReturnsSearchResults"), QStringLiteral("Search Results"), PaleBlue);
    const bool orders = build == Build::Orders;
    resize(orders ? 1010 : 1000, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    PanelTop = DialogLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Search Results"));
    layout->addWidget(PanelTop);

    m_grid = new StringGridModel(orders ? 13 : 10, this);
    StringGrid1 = new QTableView(this);
    DialogLook::resultsGrid(StringGrid1, QStringLiteral("StringGrid1"), orders ? 74 : 96,
                            StringGrid1->fontMetrics().height() + 8);
    StringGrid1->setModel(m_grid);
    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(8, 8, 8, 0);
    gridRow->addWidget(StringGrid1);
    layout->addLayout(gridRow, 1);

    auto *totals = new QHBoxLayout;
    totals->setContentsMargins(8, 4, 8, 0);
    const auto addTotal = [&](const QString &caption, const QString &name, int colour) {
        totals->addWidget(new QLabel(caption, this));
        QLabel *value = DialogLook::panel(this, name, QStringLiteral("0"), colour);
        totals->addWidget(value);
        totals->addSpacing(12);
        return value;
    };
    PanelFound = addTotal(QStringLiteral("Found:"), QStringLiteral("PanelFound"), 0xFFFFFF);
    PanelTotalQty = addTotal(QStringLiteral("Total Qty:"), QStringLiteral("PanelTotalQty"), 0xFFFFFF);
    PanelTotalCost = addTotal(QStringLiteral("Total Cost::"), QStringLiteral("PanelTotalCost"), 0x0000FF);
    PanelTotalRetail = addTotal(QStringLiteral("Total Retail:"), QStringLiteral("PanelTotalRetail"), DialogLook::BrightGreen);
    totals->addStretch();
    BitBtn1 = DialogLook::okButton(this, QStringLiteral("BitBtn1"), false);
    BitBtn2 = DialogLook::cancelButton(this, QStringLiteral("BitBtn2"));
    totals->addWidget(BitBtn1);
    totals->addWidget(BitBtn2);
    layout->addLayout(totals);

    connect(StringGrid1, &QTableView::doubleClicked, this, &TFormReturnsSearchResults::StringGrid1DblClick);
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &TFormReturnsSearchResults::StringGrid1DblClick);
}

int TFormReturnsSearchResults::Row() const
{
    const QModelIndex current = StringGrid1->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TFormReturnsSearchResults::SetRow(int row)
{
    if (row >= 1 && row < RowCount())
        StringGrid1->setCurrentIndex(m_grid->index(row - 1, 0));
}

void TFormReturnsSearchResults::StringGrid1DblClick()
{
    BitBtn1->click();
}
