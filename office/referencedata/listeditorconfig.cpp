#include "office/referencedata/listeditorconfig.h"

namespace {

const QString PleaseEnterName = QStringLiteral("Please enter name!");

} // namespace

ListEditorConfig ListEditorConfig::Categories()
{
    ListEditorConfig c;
    c.program = QStringLiteral("Categories");
    c.types = {{QStringLiteral("CATEGORY"), QString()}};
    c.title = QStringLiteral("Categories");
    c.hasCode = true;
    c.selectRefusal = QStringLiteral("Please select a Category!");
    c.emptyName = PleaseEnterName;
    c.duplicateName = QStringLiteral("There is already a Category with the same name!");
    c.nameCopies = {QStringLiteral("UPDATE PRODUCTS SET CATEGORY_NAME = :NAME WHERE CATEGORY_ID = :ID"),
                    QStringLiteral("UPDATE PARAMETERS SET PARENT_NAME = :NAME WHERE TYPE = :CHILD_TYPE AND PARENT_ID = :ID")};
    c.childType = QStringLiteral("DEPARTMENT");
    c.printTitle = QStringLiteral("Categories");
    c.exitImage = QStringLiteral("ImageExit");
    return c;
}

ListEditorConfig ListEditorConfig::Marques()
{
    ListEditorConfig c;
    c.program = QStringLiteral("Marques");
    c.types = {{QStringLiteral("BRANDLABEL"), QString()}};
    c.title = QStringLiteral("Brand/Manufacturer");
    c.hasDefault = true;
    c.selectRefusal = QStringLiteral("Please select a Brand Label!");
    c.emptyName = PleaseEnterName;
    c.duplicateName = QStringLiteral("There is already a Brand/Manufacturer with the same name!");
    c.nameCopies = {QStringLiteral("UPDATE PRODUCTS SET BRANDLABEL_NAME = :NAME WHERE BRANDLABEL_ID = :ID")};
    c.printTitle = QStringLiteral("Brand Labels");
    c.exitImage = QStringLiteral("ImageExit");
    return c;
}

ListEditorConfig ListEditorConfig::Taxbands()
{
    ListEditorConfig c;
    c.program = QStringLiteral("Taxbands");
    c.types = {{QStringLiteral("VAT"), QString()}};
    c.title = QStringLiteral("VAT Rates");
    c.nameLimit = 30;
    c.hasDefault = true;
    c.rateCaption = QStringLiteral("Rate:");
    c.vatRateRange = true;
    c.selectRefusal = QStringLiteral("Please select a VAT Rate!");
    c.emptyName = PleaseEnterName;
    c.duplicateName = QStringLiteral("There is already a Vat Rate with the same name!");
    c.nameCopies = {QStringLiteral("UPDATE PRODUCTS SET VAT_RATE = :RATE, VAT_NAME = :NAME WHERE VAT_ID = :ID")};
    c.printTitle = QStringLiteral("VAT Rates");
    c.exitImage = QStringLiteral("Image1");
    return c;
}

ListEditorConfig ListEditorConfig::Fixedcuts()
{
    ListEditorConfig c;
    c.program = QStringLiteral("Fixedcuts");
    c.types = {{QStringLiteral("DISCOUNT"), QString()}};
    c.title = QStringLiteral("Pre-set Discounts");
    c.nameLimit = 30;
    c.rateCaption = QStringLiteral("Percentage:");
    c.discountChecks = true;
    c.selectRefusal = QStringLiteral("Please select a Discount!");
    c.emptyName = PleaseEnterName;
    c.duplicateName = QStringLiteral("There is already a Pre-set Discount with the same name!");
    c.printTitle = QStringLiteral("Pre-set Discounts");
    c.exitImage = QStringLiteral("ImageExit");
    return c;
}

ListEditorConfig ListEditorConfig::Plasticlist()
{
    ListEditorConfig c;
    c.program = QStringLiteral("Plasticlist");
    c.types = {{QStringLiteral("CREDITCARD"), QString()}};
    c.title = QStringLiteral("Credit Cards");
    c.nameLimit = 30;
    c.hasCardFlags = true;
    c.selectRefusal = QStringLiteral("Please select a Credit Card!");
    c.emptyName = PleaseEnterName;
    c.duplicateName = QStringLiteral("There is already a Credit Card with the same name!");
    c.orderByName = false;
    c.printTitle = QStringLiteral("Credit Cards");
    c.exitImage = QStringLiteral("ImageExit");
    return c;
}

ListEditorConfig ListEditorConfig::Reasons()
{
    ListEditorConfig c;
    c.program = QStringLiteral("Reasons");
    c.types = {{QStringLiteral("NOSALE"), QStringLiteral("No Sale Reasons")},
               {QStringLiteral("PAYOUT"), QStringLiteral("Payout Reasons")},
               {QStringLiteral("PAYIN"), QStringLiteral("Payin Reasons")},
               {QStringLiteral("PRICESHIFT"), QStringLiteral("Price Shift Reasons")},
               {QStringLiteral("RETURN"), QStringLiteral("Returns Reasons")}};
    c.title = QStringLiteral("Reasons");
    c.selectRefusal = QStringLiteral("Please select a reason.");
    c.emptyName = QStringLiteral("Please enter a name");
    c.duplicateName = QStringLiteral("There is already a reason with the same name!");
    c.orderByName = false;
    c.exitImage = QStringLiteral("ImageHelp");
    return c;
}

QList<ListEditorConfig> ListEditorConfig::All()
{
    return {Categories(), Marques(), Taxbands(), Fixedcuts(), Plasticlist(), Reasons()};
}
