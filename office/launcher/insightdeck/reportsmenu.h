#pragma once

#include "office/launcher/insightdeck/reportlist.h"

#include <QList>
#include <QString>

// What Insightdeck does, without its window: the report categories, the list of the category
// shown, the user's favourites, and starting a report. Rights, messages and the log go through
// the program's data module Office::DMDB; programs are looked up and started through ProgramLauncher.
// Tiles are numbered as the window lays them out: entry k in row k / 3, column k % 3.
class ReportsMenu
{
public:
    enum class Category { POS, Sales, Stock, Staff, VAT, Profit, Orders, Customers, Suppliers, Favourites };

    struct CategoryInfo
    {
        Category category;
        QString picture;     // ImagePOS ...
        QString frame;       // ShapePOS ...
        QString hoverTitle;  // while the mouse is over the picture
        QString clickTitle;  // after a click
        QString listFile;    // in the reports folder; the favourites in the settings folder
        QString right;
        bool hidden;         // the customer reports are not offered
    };

    static constexpr int Columns = 3;

    static const QList<CategoryInfo> &categories();
    static const CategoryInfo &info(Category category);

    // reportsFolder: "reports/" beside the programs; settingsFolder: the back-office settings
    // folder that holds FavouriteReports.txt. Both with a trailing separator.
    ReportsMenu(const QString &reportsFolder, const QString &settingsFolder);

    // A click on a category's picture: the right first (refused: the message, nothing else
    // changes), then its list is read again and shown. False when refused.
    bool ShowCategory(Category category);

    // The shown list; none before the first category is shown.
    bool HasShownList() const { return m_shown != nullptr; }
    Category ShownCategory() const { return m_shownCategory; }
    QList<ReportEntry> ShownEntries() const;
    // The title line under the category pictures.
    const QString &Message() const { return m_message; }

    // The number of grid rows for n entries: n / 3 + 1 (a full last row is followed by an
    // empty one); 0 for no entry, when the grid is hidden.
    static int RowCountFor(int entries);
    // The entry of a tile, or -1 when the tile holds none.
    int EntryAt(int row, int column) const;

    // A double click on a tile: opens its program (no arguments, not waited for). False when
    // the tile is empty.
    bool StartReport(int row, int column);

    // The pop-up menu; "Delete" and "Empty" only while the favourites are shown.
    bool CanChangeFavourites() const { return HasShownList() && m_shownCategory == Category::Favourites; }
    void AddToFavourites(int row, int column);
    void DeleteFromFavourites(int row, int column);
    void EmptyFavourites();

    const ReportList &Favourites() const { return m_lists[int(Category::Favourites)]; }
    QString FavouritesFile() const { return m_settingsFolder + QStringLiteral("FavouriteReports.txt"); }
    QString ListFile(Category category) const;

private:
    void readList(Category category);
    void saveFavourites();

    QString m_reportsFolder;
    QString m_settingsFolder;
    QList<ReportList> m_lists;  // one per category
    const ReportList *m_shown = nullptr;
    Category m_shownCategory = Category::POS;
    bool m_favouritesRead = false;
    QString m_message;
};
