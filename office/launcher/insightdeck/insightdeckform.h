#pragma once

#include "office/launcher/insightdeck/reportsmenu.h"

#include <QMap>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTableWidget;
class QToolButton;

namespace Insightdeck {

// Insightdeck's one window: a picture per report category; a click lists the category's
// reports as titled tiles (three to a row), a double click on a tile starts its report, and a
// pop-up menu keeps the user's favourites. The work is done by ReportsMenu; the window shows it.
// Runs on the program's data module Office::DMDB, which must exist first.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TileWidth = 320;
    static constexpr int TileHeight = 86;
    static constexpr int PictureSize = 84;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    ReportsMenu &Menu() { return *m_menu; }

    // A click on a category's picture (ImagePOSClick ... ImageFavouritesClick).
    void CategoryClick(ReportsMenu::Category category);
    // The mouse over a category's picture, or over the form or the message bar.
    void CategoryMouseMove(ReportsMenu::Category category);
    void FormMouseMove();
    // Shows the shown list as tiles: the grid hidden when the list has no entry.
    void FillGrid();

    void StringGrid1DblClick();
    void PopupMenu1Popup();
    void PMFAddToFavouritesClick();
    void PMFDeleteFromFavouritesClick();
    void PMFEmptyFavouritesClick();
    void ImageExitClick();

    // The blue frame is the picture the mouse is over.
    bool FrameHighlighted(ReportsMenu::Category category) const;

    QLabel *PanelTop = nullptr;
    QLabel *ImageLogo = nullptr;
    QToolButton *ImageExit = nullptr;
    QLabel *PanelHint = nullptr;
    QLabel *PanelMessage = nullptr;
    QMap<ReportsMenu::Category, QToolButton *> Images;
    QMap<ReportsMenu::Category, QFrame *> Shapes;
    QTableWidget *StringGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *PMFAddToFavourites = nullptr;
    QAction *PMFDeleteFromFavourites = nullptr;
    QAction *PMFEmptyFavourites = nullptr;
    // The picture every tile of the shown list repeats: the category last clicked.
    QPixmap TilePicture;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop();
    void buildCategories(QWidget *parent, QHBoxLayout *row);
    void setFrame(QFrame *frame, bool highlighted);

    std::unique_ptr<ReportsMenu> m_menu;
    bool m_shownOnce = false;
};

} // namespace Insightdeck
