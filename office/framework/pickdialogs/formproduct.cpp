#include "office/framework/pickdialogs/formproduct.h"

#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/dialoglook.h"
#include "office/framework/productpictures.h"
#include "platform/db/dbfields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TFormProduct::TFormProduct(QWidget *parent)
    : QDialog(parent)
{
    DialogLook::dialogFrame(this, QStringLiteral("FormProduct"), QStringLiteral("Product Details"), PaleBlue);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    PanelTop = DialogLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Product Details"));
    layout->addWidget(PanelTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    auto *fields = new QGridLayout;
    const auto addField = [&](const QString &name, const QString &caption, bool yellow) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setMinimumWidth(260);
        if (yellow) {
            Look::fillField(edit, Qt::yellow);
        }
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        const int row = fields->rowCount();
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        return edit;
    };
    EditSupplier = addField(QStringLiteral("EditSupplier"), QStringLiteral("Supplier:"), false);
    EditPLU = addField(QStringLiteral("EditPLU"), QStringLiteral("PLU:"), false);
    EditSKU = addField(QStringLiteral("EditSKU"), QStringLiteral("SKU:"), false);
    EditDescription = addField(QStringLiteral("EditDescription"), QStringLiteral("Description:"), false);
    EditSerialNo = addField(QStringLiteral("EditSerialNo"), QStringLiteral("Serial No:"), false);
    EditExternalBarcode = addField(QStringLiteral("EditExternalBarcode"), QStringLiteral("External Barcode:"), false);
    EditCategory = addField(QStringLiteral("EditCategory"), QStringLiteral("Category:"), false);
    EditDepartment = addField(QStringLiteral("EditDepartment"), QStringLiteral("Department:"), false);
    EditBrand = addField(QStringLiteral("EditBrand"), QStringLiteral("Brand:"), false);
    EditVATRate = addField(QStringLiteral("EditVATRate"), QStringLiteral("VAT Rate:"), false);
    EditCostPrice = addField(QStringLiteral("EditCostPrice"), QStringLiteral("Cost Price:"), true);
    EditRetailPrice = addField(QStringLiteral("EditRetailPrice"), QStringLiteral("Retail Price:"), true);
    body->addLayout(fields);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Comments:"), this));
    MemoComments = new QTextEdit(this);
    MemoComments->setObjectName(QStringLiteral("MemoComments"));
    MemoComments->setReadOnly(true);
    MemoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoComments->setFixedHeight(90);
    right->addWidget(MemoComments);
    right->addWidget(new QLabel(QStringLiteral("Image:"), this));
    PanelImage = DialogLook::panel(this, QStringLiteral("PanelImage"), QStringLiteral("No Image Available"), 0xFFFFFF);
    PanelImage->setFixedSize(220, 220);
    Image1 = new QLabel(PanelImage);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setGeometry(2, 2, 216, 216);
    Image1->hide();
    right->addWidget(PanelImage);
    right->addStretch();
    body->addSpacing(12);
    body->addLayout(right);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = DialogLook::button(this, QStringLiteral("BitBtn1"), QStringLiteral("Close"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(12);
    layout->addLayout(buttons);
}

void TFormProduct::Fill(const DbFields &product, const QString &imagesPath)
{
    EditSupplier->setText(product.text(QStringLiteral("SUPPLIER_NAME")));
    EditPLU->setText(product.text(QStringLiteral("PLU")));
    EditSKU->setText(product.text(QStringLiteral("SKU")));
    EditDescription->setText(product.text(QStringLiteral("DESCRIPTION")));
    EditSerialNo->setText(product.text(QStringLiteral("SERIAL_NO")));
    EditExternalBarcode->setText(product.text(QStringLiteral("EXTERNAL_BARCODE")));
    EditCategory->setText(product.text(QStringLiteral("CATEGORY_NAME")));
    EditDepartment->setText(product.text(QStringLiteral("DEPARTMENT_NAME")));
    EditBrand->setText(product.text(QStringLiteral("BRANDLABEL_NAME")));
    MemoComments->setPlainText(product.text(QStringLiteral("COMMENTS")));
    EditCostPrice->setText(product.money(QStringLiteral("CURRENT_COST_PRICE")).toText());
    EditRetailPrice->setText(product.money(QStringLiteral("RETAIL_PRICE")).toText());
    EditVATRate->setText(product.money(QStringLiteral("VAT_RATE")).toText());
    // A PLU names a file directly inside the images folder, nothing else.
    const QString plu = product.text(QStringLiteral("PLU"));
    const QString picture = ProductPictures(imagesPath).pathOf(ProductPictures::fileNameFor(plu));
    if (Office::DMDB && !picture.isEmpty())
        Office::DMDB->LoadPicture(Image1, picture);
    else
        Image1->hide();
}
