#include "common/search/searchcriteria.h"

#include "core/controlcharacters.h"

#include <utility>

const QList<ProductCriterion> &productCriteria()
{
    static const QList<ProductCriterion> criteria = {
        {QStringLiteral("EditSupplier"), QStringLiteral("Supplier:"), &SearchCriteria::supplier},
        {QStringLiteral("EditPLU"), QStringLiteral("Product Code/PLU:"), &SearchCriteria::plu},
        {QStringLiteral("EditSKU"), QStringLiteral("Product Ref/SKU:"), &SearchCriteria::sku},
        {QStringLiteral("EditDescription"), QStringLiteral("Description:"), &SearchCriteria::description},
        {QStringLiteral("EditCategory"), QStringLiteral("Category:"), &SearchCriteria::category},
        {QStringLiteral("EditDepartment"), QStringLiteral("Department:"), &SearchCriteria::department},
        {QStringLiteral("EditBrandLabel"), QStringLiteral("Brand:"), &SearchCriteria::brandLabel},
        {QStringLiteral("EditExternalBarcode"), QStringLiteral("External Barcode:"), &SearchCriteria::externalBarcode},
        {QStringLiteral("EditSerialNo"), QStringLiteral("Serial No:"), &SearchCriteria::serialNo},
    };
    return criteria;
}

void SearchCriteria::clearProductCriteria()
{
    for (const ProductCriterion &criterion : productCriteria())
        (this->*criterion.value).clear();
}

void SearchCriteria::clearOrderPanel()
{
    number.clear();
    reference.clear();
    reason.clear();
    statusActive = false;
    statusCancelled = false;
}

QString SearchCriteria::refusal() const
{
    QList<std::pair<QString, QString>> texts;
    for (const ProductCriterion &criterion : productCriteria())
        texts.append({criterion.label.chopped(1), this->*criterion.value});  // the label without its colon
    texts.append({QStringLiteral("Number"), number});
    texts.append({QStringLiteral("Reference"), reference});
    texts.append({QStringLiteral("Reason"), reason});
    for (const auto &[caption, text] : texts) {
        if (QString refused = ControlCharacters::refusal(caption, text); !refused.isEmpty())
            return refused;
    }
    return QString();
}
