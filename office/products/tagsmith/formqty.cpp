/*
 * Asks for one ticket count and hands it on only as a checked number. Quantity() is the single
 * judge of the text: accept() uses it to keep the dialog open with a message, and a caller can use
 * it again after the dialog has closed.
 */
#include "office/products/tagsmith/formqty.h"

#include "common/forms/look.h"
#include "office/framework/formhelpers.h"
#include "platform/messages/messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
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
    NumberField(Edit1, 8);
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

std::optional<qint64> TFormQty::Quantity() const
{
    // The pattern lets an empty text through, which toLongLong() turns into 0. Eight digits end at
    // 99999999, the same limit as MaxQuantity, so the two must change together. "-1", "1,5" and
    // "123456789" do not match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{0,8}$"));
    const QString text = Edit1->text().trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

QString TFormQty::Refusal()
{
    return QStringLiteral("Please enter a whole number of tickets from 0 to %1.").arg(MaxQuantity);
}

void TFormQty::accept()
{
    // Tests whether there is a number, not its value, so 0 is accepted.
    if (!Quantity()) {
        Messages::show(Refusal(), Messages::applicationTitle());
        Edit1->setFocus();
        return;
    }
    QDialog::accept();
}

void TFormQty::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
    // With the old count selected, the first key typed replaces it.
    Edit1->selectAll();
}
