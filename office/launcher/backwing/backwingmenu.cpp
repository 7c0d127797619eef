#include "office/launcher/backwing/backwingmenu.h"

const QList<BackwingMenu::Button> &BackwingMenu::buttons()
{
    using P = Page;
    using S = Start;
    static const QList<Button> table = {
        {"ButtonParamAll", "Parameters", P::Parameters, 1, "Parameters", "Parameters", S::Run, true, false},
        {"ButtonParamReceipt", "Receipts", P::Parameters, 2, "Receipt Editor", "Bannerline", S::Run, true, false},
        {"ButtonParamStaff", "Staff", P::Parameters, 3, "Staff", "Staff", S::Open, false, false},
        {"ButtonParamSecurity", "Security", P::Parameters, 4, "Security", "Security", S::Open, false, false},
        {"ButtonParamPaper", "Papermoney", P::Parameters, 5, "Paper Money", "Voucherdesk", S::Open, false, true},
        {"ButtonProdFile", "Products", P::Products, 1, "Products File", "Itembook", S::Open, false, false},
        {"ButtonProdTickPrint", "Tickets", P::Products, 2, "Ticket Printer", "Tagsmith", S::Open, false, false},
        {"ButtonProdLabelDes", "Label Design", P::Products, 3, "Ticket Printer", "Layoutbench", S::Open, false, false},
        {"ButtonProdPriceMan", "Prices Mgr", P::Products, 4, "Products File", "Costdial", S::Open, false, false},
        {"ButtonProdPromo", "Promotions", P::Products, 5, "Promotions File", "Promotions", S::Open, false, true},
        {"ButtonRepReports", "Reports", P::Reports, 1, "Reports", "Insightdeck", S::Open, false, false},
        {"ButtonRepSQL", "SQL Reports", P::Reports, 2, "Reports", "Querypad", S::Open, false, false},
        {"ButtonStockOrders", "Orders", P::Stock, 1, "Orders", "Buyline", S::Open, false, false},
        {"ButtonStockBookIn", "Book Goods", P::Stock, 2, "Book Goods In", "Intakebay", S::Open, false, false},
        {"ButtonStockReturns", "Returns", P::Stock, 3, "Returns To Supplier", "Sendback", S::Open, false, false},
        {"ButtonStockWriteOff", "Write Offs", P::Stock, 4, "Write Offs", "Shrinkbook", S::Open, false, false},
        {"ButtonStockTrans", "Transfers", P::Stock, 5, "Transfers", "Transfers", S::Open, false, false},
        {"ButtonStockTake", "Stocktake", P::Stock, 6, "Stocktaking", "Countround", S::Open, false, false},
        {"ButtonToolsHarvester", "Data Poll", P::Tools, 1, "", "Harvester", S::Open, false, false},
        {"ButtonToolsSupMan", "Support", P::Tools, 2, "Products File", "Helpdesk", S::Open, false, false},
        {"ButtonToolsImport", "Import Data", P::Tools, 3, "Products File", "Loadbay", S::Open, false, false},
        {"ButtonToolsHelp", "Help", P::Tools, 4, "", "", S::Nothing, false, false},
        {"ButtonToolsTrain", "Training", P::Tools, 5, "", "", S::Training, false, false},
    };
    return table;
}

const BackwingMenu::Button *BackwingMenu::find(const QString &name)
{
    for (const Button &button : buttons()) {
        if (button.name == name)
            return &button;
    }
    return nullptr;
}
