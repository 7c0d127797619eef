#include "office/launcher/insightdeck/insightdeckform.h"

#include "common/forms/look.h"
#include "common/forms/titlebar.h"
#include "office/framework/dmdb.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "office/launcher/insightdeck/categorypictures.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Insightdeck {

namespace {

using Category = ReportsMenu::Category;
constexpr int TileBlue = 15780518;

// A tile: white (light blue when current), the category's picture and the report's title.
class TileDelegate : public QStyledItemDelegate
{
public:
    explicit TileDelegate(TForm1 *form)
        : QStyledItemDelegate(form->StringGrid1)
        , m_form(form)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QTableWidget *grid = m_form->StringGrid1;
        const bool current = grid->currentRow() == index.row() && grid->currentColumn() == index.column();
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, current ? vclColour(TileBlue) : QColor(Qt::white));
        const QString title = index.data().toString();
        if (!title.isEmpty()) {
            if (!m_form->TilePicture.isNull())
                painter->drawPixmap(QRect(cell.left() + 1, cell.top() + 1, TForm1::PictureSize, TForm1::PictureSize),
                                    m_form->TilePicture);
            QFont font = option.font;
            font.setBold(true);
            font.setPixelSize(12);
            painter->setFont(font);
            painter->setPen(Qt::black);
            painter->drawText(QRect(cell.left() + 86, cell.top() + 6, cell.width() - 90, cell.height() - 12),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
        }
        painter->restore();
    }

private:
    TForm1 *m_form;
};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Insightdeck"));
    Look::fillScreen(this);
    Look::fillBackground(this, Qt::white);
    setMouseTracking(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildTop();
    layout->addWidget(PanelTop);

    PanelHint = new QLabel(QStringLiteral("Move the mouse over an image and then left-click the mouse"), this);
    PanelHint->setObjectName(QStringLiteral("PanelHint"));
    PanelHint->setAlignment(Qt::AlignCenter);
    PanelHint->setFixedHeight(32);
    PanelHint->setStyleSheet(QStringLiteral("#PanelHint { border: 2px solid %1; border-radius: 10px; }")
                                 .arg(vclColour(PaleBlue).name()));
    layout->addWidget(PanelHint);

    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->setAlignment(Qt::AlignCenter);
    PanelMessage->setFixedHeight(36);
    QFont messageFont = PanelMessage->font();
    messageFont.setPixelSize(19);
    messageFont.setBold(true);
    PanelMessage->setFont(messageFont);
    PanelMessage->setMouseTracking(true);
    PanelMessage->installEventFilter(this);
    layout->addWidget(PanelMessage);

    auto *categories = new QHBoxLayout;
    categories->addStretch();
    buildCategories(this, categories);
    categories->addStretch();
    layout->addLayout(categories);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(ReportsMenu::Columns);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(TileWidth);
    StringGrid1->verticalHeader()->setDefaultSectionSize(TileHeight);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setShowGrid(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setFixedWidth(ReportsMenu::Columns * TileWidth + StringGrid1->verticalScrollBar()->sizeHint().width() + 4);
    StringGrid1->setItemDelegate(new TileDelegate(this));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->hide();
    auto *gridRow = new QHBoxLayout;
    gridRow->addStretch();
    gridRow->addWidget(StringGrid1);
    gridRow->addStretch();
    layout->addLayout(gridRow, 1);
    layout->addStretch();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PMFAddToFavourites = PopupMenu1->addAction(QStringLiteral("Add To Favourites"));
    PopupMenu1->addSeparator();
    PMFDeleteFromFavourites = PopupMenu1->addAction(QStringLiteral("Delete From Favourites"));
    PopupMenu1->addSeparator();
    PMFEmptyFavourites = PopupMenu1->addAction(QStringLiteral("Empty Favourites"));
    PMFAddToFavourites->setObjectName(QStringLiteral("PMFAddToFavourites"));
    PMFDeleteFromFavourites->setObjectName(QStringLiteral("PMFDeleteFromFavourites"));
    PMFEmptyFavourites->setObjectName(QStringLiteral("PMFEmptyFavourites"));

    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm1::StringGrid1DblClick);
    connect(StringGrid1, &QTableWidget::currentCellChanged, StringGrid1->viewport(), qOverload<>(&QWidget::update));
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        const QModelIndex cell = StringGrid1->indexAt(position);
        if (cell.isValid())
            StringGrid1->setCurrentCell(cell.row(), cell.column());
        PopupMenu1Popup();
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(position));
    });
    connect(PMFAddToFavourites, &QAction::triggered, this, &TForm1::PMFAddToFavouritesClick);
    connect(PMFDeleteFromFavourites, &QAction::triggered, this, &TForm1::PMFDeleteFromFavouritesClick);
    connect(PMFEmptyFavourites, &QAction::triggered, this, &TForm1::PMFEmptyFavouritesClick);

    StartUpAndLoadLogo(ImageLogo);
    m_menu = std::make_unique<ReportsMenu>(Office::DMDB->ExePath + QStringLiteral("reports/"), Office::DMDB->Settings->GetDataPath());
}

TForm1::~TForm1() = default;

void TForm1::buildTop()
{
    const TitleBar::Parts title = TitleBar::make(this, QStringLiteral("Insightdeck"), 70, Look::verdana(29, true));
    PanelTop = title.panel;
    ImageLogo = title.logo;
    ImageExit = title.exit;
    connect(ImageExit, &QToolButton::clicked, this, &TForm1::ImageExitClick);
}

void TForm1::buildCategories(QWidget *parent, QHBoxLayout *row)
{
    for (const ReportsMenu::CategoryInfo &info : ReportsMenu::categories()) {
        auto *frame = new QFrame(parent);
        frame->setObjectName(info.frame);
        frame->setFixedSize(97, 97);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(6, 6, 6, 6);
        auto *picture = new QToolButton(frame);
        picture->setObjectName(info.picture);
        picture->setFixedSize(PictureSize, PictureSize);
        picture->setIcon(CategoryPicture(info.category, PictureSize));
        picture->setIconSize(QSize(PictureSize - 4, PictureSize - 4));
        picture->setAutoRaise(true);
        picture->setFocusPolicy(Qt::NoFocus);
        picture->setToolTip(info.hoverTitle);
        picture->setMouseTracking(true);
        picture->installEventFilter(this);
        frameLayout->addWidget(picture);
        setFrame(frame, false);
        row->addWidget(frame);
        frame->setVisible(!info.hidden);
        Images.insert(info.category, picture);
        Shapes.insert(info.category, frame);
        const Category category = info.category;
        connect(picture, &QToolButton::clicked, this, [this, category] { CategoryClick(category); });
    }
}

void TForm1::setFrame(QFrame *frame, bool highlighted)
{
    frame->setProperty("highlighted", highlighted);
    frame->setStyleSheet(QStringLiteral("#%1 { border: 3px solid %2; border-radius: 12px; }")
                             .arg(frame->objectName(), highlighted ? QStringLiteral("blue") : vclColour(PaleBlue).name()));
}

bool TForm1::FrameHighlighted(Category category) const
{
    return Shapes.value(category)->property("highlighted").toBool();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce || event->spontaneous())
        return;
    m_shownOnce = true;
    if (!ConnectAndCheckUser())
        EndOfficeProgram();
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        for (auto picture = Images.cbegin(); picture != Images.cend(); ++picture) {
            if (picture.value() == watched) {
                CategoryMouseMove(picture.key());
                return QWidget::eventFilter(watched, event);
            }
        }
        if (watched == PanelMessage && event->type() == QEvent::MouseMove)
            FormMouseMove();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::CategoryMouseMove(Category category)
{
    for (auto frame = Shapes.cbegin(); frame != Shapes.cend(); ++frame)
        setFrame(frame.value(), frame.key() == category);
    PanelMessage->setText(ReportsMenu::info(category).hoverTitle);
}

void TForm1::FormMouseMove()
{
    for (QFrame *frame : std::as_const(Shapes))
        setFrame(frame, false);
}

void TForm1::CategoryClick(Category category)
{
    if (!m_menu->ShowCategory(category))
        return;
    PanelMessage->setText(m_menu->Message());
    TilePicture = CategoryPicture(category, PictureSize);
    FillGrid();
}

void TForm1::FillGrid()
{
    const QList<ReportEntry> entries = m_menu->ShownEntries();
    StringGrid1->clearContents();
    if (entries.isEmpty()) {
        StringGrid1->hide();
        return;
    }
    StringGrid1->setRowCount(ReportsMenu::RowCountFor(int(entries.size())));
    for (int entry = 0; entry < entries.size(); ++entry)
        StringGrid1->setItem(entry / ReportsMenu::Columns, entry % ReportsMenu::Columns,
                             new QTableWidgetItem(entries.at(entry).title));
    StringGrid1->show();
    StringGrid1->setCurrentCell(0, 0);
    StringGrid1->setEnabled(true);
    StringGrid1->viewport()->update();
}

void TForm1::StringGrid1DblClick()
{
    m_menu->StartReport(StringGrid1->currentRow(), StringGrid1->currentColumn());
}

void TForm1::PopupMenu1Popup()
{
    PMFAddToFavourites->setEnabled(true);
    PMFDeleteFromFavourites->setEnabled(m_menu->CanChangeFavourites());
    PMFEmptyFavourites->setEnabled(m_menu->CanChangeFavourites());
}

void TForm1::PMFAddToFavouritesClick()
{
    m_menu->AddToFavourites(StringGrid1->currentRow(), StringGrid1->currentColumn());
    // The favourites are shown now, unless their right was refused.
    if (m_menu->ShownCategory() == Category::Favourites) {
        PanelMessage->setText(m_menu->Message());
        TilePicture = CategoryPicture(Category::Favourites, PictureSize);
    }
    FillGrid();
}

void TForm1::PMFDeleteFromFavouritesClick()
{
    m_menu->DeleteFromFavourites(StringGrid1->currentRow(), StringGrid1->currentColumn());
    FillGrid();
}

void TForm1::PMFEmptyFavouritesClick()
{
    m_menu->EmptyFavourites();
    FillGrid();
}

void TForm1::ImageExitClick()
{
    close();
}

} // namespace Insightdeck
