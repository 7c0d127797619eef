#include "office/products/tagsmith/formqty.h"

#include "common/forms/look.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormQty::TFormQty(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormQty"));
    setWindowTitle(QStringLiteral("Barcodes Quantity:"));
    Look::fillBackground(this, Look::paleBlue());
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Barcodes Quantity"), this);
    header->setFont(Look::verdana(19, true));
    layout->addWidget(header);
    layout->addWidget(new QLabel(QStringLiteral("Barcodes Quantity:"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(Look::verdana(19));
    Edit1->setMaxLength(8);
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), Edit1));
    layout->addWidget(Edit1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // An empty edit counts as 0 when it is left.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        if (Edit1->text().isEmpty())
            Edit1->setText(QStringLiteral("0"));
    });
}

qint64 TFormQty::Quantity() const
{
    return Edit1->text().toLongLong();
}

void TFormQty::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
    Edit1->selectAll();
}
