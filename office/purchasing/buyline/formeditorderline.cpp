#include "office/purchasing/buyline/formeditorderline.h"

#include "core/linequantity.h"
#include "office/framework/formhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFormEditOrderLine::TFormEditOrderLine(QWidget *parent)
    : TFormProduct(parent)
{
    setObjectName(QStringLiteral("FormEditOrderLine"));
    setWindowTitle(QStringLiteral("Edit Order Line"));
    PanelTop->setText(QStringLiteral("Edit Order Line:"));
    BitBtn1->hide();

    auto *row = new QHBoxLayout;
    auto edit = [this, row](const QString &name, const QString &caption, bool editable) {
        row->addWidget(new QLabel(caption, this));
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setReadOnly(!editable);
        row->addWidget(box);
        return box;
    };
    EditOrderedQty = edit(QStringLiteral("EditOrderedQty"), QStringLiteral("Ordered Quantity:"), true);
    // Taken as typed: the order refuses what is no quantity, with its own message.
    NumberField(EditOrderedQty, LineQuantity::MaxDigits);
    EditOrderedQty->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; }"));
    EditTotalCost = edit(QStringLiteral("EditTotalCost"), QStringLiteral("Total Cost:"), false);
    EditTotalRetail = edit(QStringLiteral("EditTotalRetail"), QStringLiteral("Total Retail:"), false);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    row->addWidget(BitBtnOK);
    row->addWidget(BitBtnCancel);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormEditOrderLine::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertLayout(box->count() - 1, row);
}

void TFormEditOrderLine::showEvent(QShowEvent *event)
{
    TFormProduct::showEvent(event);
    EditOrderedQty->setFocus();
    EditOrderedQty->selectAll();
}

void TFormEditOrderLine::BitBtnOKClick()
{
    if (!TakesQuantity || TakesQuantity(EditOrderedQty->text())) {
        accept();
        return;
    }
    EditOrderedQty->setFocus();
    EditOrderedQty->selectAll();
}
