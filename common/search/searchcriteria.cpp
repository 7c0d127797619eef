#include "common/search/searchcriteria.h"

void SearchCriteria::clearProductCriteria()
{
    supplier.clear();
    plu.clear();
    sku.clear();
    description.clear();
    category.clear();
    department.clear();
    brandLabel.clear();
    externalBarcode.clear();
    serialNo.clear();
}

void SearchCriteria::clearOrderPanel()
{
    number.clear();
    reference.clear();
    reason.clear();
    statusActive = false;
    statusCancelled = false;
}
