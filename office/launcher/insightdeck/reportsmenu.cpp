#include "office/launcher/insightdeck/reportsmenu.h"

#include "office/framework/dmdb.h"
#include "office/framework/programlauncher.h"

namespace {

const QString OtherReports = QStringLiteral("Other Reports");

} // namespace

const QList<ReportsMenu::CategoryInfo> &ReportsMenu::categories()
{
    using C = Category;
    static const QList<CategoryInfo> table = {
        {C::POS, "ImagePOS", "ShapePOS", "Point Of Sale Reports", "Point Of Sale Reports", "POSReports.txt", OtherReports, false},
        {C::Sales, "ImageSales", "ShapeSales", "Sales Reports", "Sales Reports", "SalesReports.txt", OtherReports, false},
        {C::Stock, "ImageStock", "ShapeStock", "Stock Reports", "Stock Reports", "StockReports.txt", OtherReports, false},
        {C::Staff, "ImageStaff", "ShapeStaff", "Staff Reports", "Staff Reports", "StaffReports.txt", OtherReports, false},
        {C::VAT, "ImageVAT", "ShapeVAT", "VAT Reports", "VAT Reports", "VATReports.txt", OtherReports, false},
        {C::Profit, "ImageProfit", "ShapeProfit", "Profit Reports", "Profit Reports", "ProfitReports.txt", OtherReports, false},
        {C::Orders, "ImageOrders", "ShapeOrders", "Orders Reports", "Order Reports", "OrdersReports.txt", OtherReports, false},
        {C::Customers, "ImageCustomers", "ShapeCust", "Customer Reports", "Customer Reports", "CustomerReports.txt",
         OtherReports, true},
        {C::Suppliers, "ImageSuppliers", "ShapeSupplier", "Supplier Reports", "Supplier Reports", "SupplierReports.txt",
         OtherReports, false},
        {C::Favourites, "ImageFavourites", "ShapeFavourite", "Favourite Reports", "Favourite Reports",
         "FavouriteReports.txt", "Favourite Reports", false},
    };
    return table;
}

const ReportsMenu::CategoryInfo &ReportsMenu::info(Category category)
{
    return categories().at(int(category));
}

ReportsMenu::ReportsMenu(const QString &reportsFolder, const QString &settingsFolder)
    : m_reportsFolder(reportsFolder)
    , m_settingsFolder(settingsFolder)
    , m_lists(categories().size())
{
}

QString ReportsMenu::ListFile(Category category) const
{
    return category == Category::Favourites ? FavouritesFile() : m_reportsFolder + info(category).listFile;
}

void ReportsMenu::readList(Category category)
{
    QString error;
    m_lists[int(category)] = ReportList::read(ListFile(category), ProgramLauncher::current(), &error);
    if (!error.isEmpty())
        Office::DMDB->LogException(error);
    if (category == Category::Favourites)
        m_favouritesRead = true;
}

bool ReportsMenu::ShowCategory(Category category)
{
    if (!Office::DMDB->CheckSecurity(info(category).right, false)) {
        Office::DMDB->ShowMsg(QStringLiteral("Sorry, you do not have enough permission to view these reports."));
        return false;
    }
    m_message = info(category).clickTitle;
    readList(category);
    m_shown = &m_lists[int(category)];
    m_shownCategory = category;
    return true;
}

QList<ReportEntry> ReportsMenu::ShownEntries() const
{
    return m_shown ? m_shown->entries() : QList<ReportEntry>();
}

int ReportsMenu::RowCountFor(int entries)
{
    return entries > 0 ? entries / Columns + 1 : 0;
}

int ReportsMenu::EntryAt(int row, int column) const
{
    if (!m_shown || row < 0 || column < 0 || column >= Columns)
        return -1;
    const int entry = Columns * row + column;
    return entry < m_shown->size() ? entry : -1;
}

bool ReportsMenu::StartReport(int row, int column)
{
    const int entry = EntryAt(row, column);
    if (entry < 0)
        return false;
    ProgramLauncher::current().openProgram(m_shown->at(entry).program);
    return true;
}

void ReportsMenu::AddToFavourites(int row, int column)
{
    const int entry = EntryAt(row, column);
    if (entry < 0) {
        Office::DMDB->ShowMsg(QStringLiteral("Please select a seport."));
        return;
    }
    const ReportEntry report = m_shown->at(entry);
    // The favourites already stored stay in the file.
    if (!m_favouritesRead)
        readList(Category::Favourites);
    m_lists[int(Category::Favourites)].append(report);
    saveFavourites();
    ShowCategory(Category::Favourites);
}

void ReportsMenu::DeleteFromFavourites(int row, int column)
{
    if (!CanChangeFavourites())
        return;
    const int entry = EntryAt(row, column);
    if (entry < 0) {
        Office::DMDB->ShowMsg(QStringLiteral("Please select a report"));
        return;
    }
    if (!Office::DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to delete the selected report from your favourite reports?"))
        || !Office::DMDB->ConfirmMsg(
            QStringLiteral("Are you REALLY sure you want to delete the selected report from your favourite reports?")))
        return;
    m_lists[int(Category::Favourites)].removeAt(entry);
    saveFavourites();
    ShowCategory(Category::Favourites);
}

void ReportsMenu::EmptyFavourites()
{
    if (!CanChangeFavourites())
        return;
    if (Favourites().isEmpty()) {
        Office::DMDB->ShowMsg(QStringLiteral("There are no Favourite Reports!!"));
        return;
    }
    if (!Office::DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to delete all your favourite reports?"))
        || !Office::DMDB->ConfirmMsg(QStringLiteral("Are you REALLY sure you want to delete all your favourite reports?")))
        return;
    m_lists[int(Category::Favourites)].clear();
    saveFavourites();
    ShowCategory(Category::Favourites);
}

void ReportsMenu::saveFavourites()
{
    QString error;
    if (Favourites().save(FavouritesFile(), &error))
        return;
    Office::DMDB->LogException(error, QStringLiteral("FavouriteReports.txt"));
    Office::DMDB->ShowMsg(error);
}
