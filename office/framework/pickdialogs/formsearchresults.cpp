#include "office/framework/pickdialogs/formsearchresults.h"

#include "common/forms/look.h"
#include "office/framework/pickdialogs/dialoglook.h"
#include "platform/db/dbquery.h"
#include "platform/files/picturefile.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace Office {

namespace {

const QStringList ProductHeaders = {
    QStringLiteral(" Image"),      QStringLiteral(" Supplier"),   QStringLiteral(" PLU"),
    QStringLiteral(" SKU"),        QStringLiteral(" Description"), QStringLiteral(" Category"),
    QStringLiteral(" Department"), QStringLiteral(" Brand"),      QStringLiteral(" Retail")};

// Draws the cells: the current row blue with white bold text, the others white with black
// text, and in column 0 the product's picture stretched to 68 x 68 when it has one (without one
// the cell keeps the grid's own drawing). Painting never runs pending events: that would let
// the grid repaint inside its own paint.
class ResultsDelegate : public QStyledItemDelegate
{
public:
    ResultsDelegate(TFormSearchResults *form, QTableView *grid)
        : QStyledItemDelegate(grid)
        , m_form(form)
        , m_grid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row() + 1;
        if (index.column() == TFormSearchResults::ColImage) {
            const QString file = m_form->PictureFile(row);
            const QImage picture = file.isEmpty() ? QImage()
                                                  : PictureFile::readScaled(file, QSize(TFormSearchResults::PictureSize,
                                                                                        TFormSearchResults::PictureSize));
            if (picture.isNull()) {
                QStyledItemDelegate::paint(painter, option, index);
                return;
            }
            painter->fillRect(option.rect, Qt::white);
            drawText(painter, option.rect, index.data().toString());
            painter->drawImage(QPoint(option.rect.left() + 1, option.rect.top() + 1), picture);
            return;
        }
        const bool current = m_grid->currentIndex().isValid() && m_grid->currentIndex().row() == index.row();
        painter->save();
        painter->fillRect(option.rect, current ? QColor(Qt::blue) : QColor(Qt::white));
        QFont font = option.font;
        font.setPointSize(10);
        font.setBold(current);
        painter->setFont(font);
        painter->setPen(current ? Qt::white : Qt::black);
        drawText(painter, option.rect, index.data().toString());
        painter->restore();
    }

private:
    static void drawText(QPainter *painter, const QRect &cell, const QString &text)
    {
        if (!text.isEmpty())
            painter->drawText(cell.adjusted(0, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    TFormSearchResults *m_form;
    QTableView *m_grid;
};

} // namespace

TFormSearchResults::TFormSearchResults(QWidget *parent)
    : QDialog(parent)
    , ImagesPath(QStringLiteral("./"))
{
    DialogLook::dialogFrame(this, QStringLiteral("FormSearchResults"), QStringLiteral("Search Results"), PaleBlue);
    resize(1010, 640);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    PanelTop = DialogLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Search Results"));
    Image1 = new QLabel(PanelTop);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    layout->addWidget(PanelTop);

    m_grid = new StringGridModel(ColumnCount, this);
    m_grid->SetRowCount(2);
    StringGridRes = new QTableView(this);
    DialogLook::resultsGrid(StringGridRes, QStringLiteral("StringGridRes"), 105, RowHeight);
    StringGridRes->setModel(m_grid);
    StringGridRes->setItemDelegate(new ResultsDelegate(this, StringGridRes));
    SetHeaderColour(DialogLook::FixedBlue);
    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(8, 8, 8, 0);
    gridRow->addWidget(StringGridRes);
    layout->addLayout(gridRow, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 0);
    auto *found = new QFrame(this);
    found->setObjectName(QStringLiteral("ShapeFound"));
    found->setFrameShape(QFrame::StyledPanel);
    found->setStyleSheet(QStringLiteral("#ShapeFound { border: 1px solid gray; border-radius: 8px; }"));
    auto *foundLayout = new QHBoxLayout(found);
    foundLayout->addWidget(new QLabel(QStringLiteral("Found:"), found));
    PanelFound = DialogLook::panel(found, QStringLiteral("PanelFound"), QStringLiteral("0"), 0xFFFFFF);
    foundLayout->addWidget(PanelFound);
    bottom->addWidget(found);
    bottom->addStretch();
    BitBtnOK = DialogLook::okButton(this, QStringLiteral("BitBtnOK"), true);
    BitBtnCancel = DialogLook::cancelButton(this, QStringLiteral("BitBtnCancel"));
    bottom->addWidget(BitBtnOK);
    bottom->addWidget(BitBtnCancel);
    layout->addLayout(bottom);

    connect(StringGridRes, &QTableView::doubleClicked, this, &TFormSearchResults::StringGridResDblClick);
    connect(StringGridRes->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &TFormSearchResults::StringGridResDblClick);
    // Only the current row is drawn blue: both rows repaint when it moves.
    connect(StringGridRes->selectionModel(), &QItemSelectionModel::currentRowChanged, StringGridRes->viewport(),
            qOverload<>(&QWidget::update));
}

void TFormSearchResults::SetColWidth(int column, int width)
{
    StringGridRes->setColumnWidth(column, width);
}

int TFormSearchResults::Row() const
{
    const QModelIndex current = StringGridRes->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TFormSearchResults::SetRow(int row)
{
    if (row >= 1 && row < RowCount())
        StringGridRes->setCurrentIndex(m_grid->index(row - 1, ColSupplier));
}

void TFormSearchResults::SetHeaderColour(int colour)
{
    DialogLook::setHeaderColour(StringGridRes, colour, 12);
}

void TFormSearchResults::FillProducts(DbQuery &query)
{
    QList<QStringList> rows;
    rows.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        rows.append({QString(), query.text(QStringLiteral("SUPPLIER_NAME")), query.text(QStringLiteral("PLU")),
                     query.text(QStringLiteral("SKU")), query.text(QStringLiteral("DESCRIPTION")),
                     query.text(QStringLiteral("CATEGORY_NAME")), query.text(QStringLiteral("DEPARTMENT_NAME")),
                     query.text(QStringLiteral("BRANDLABEL_NAME")), query.money(QStringLiteral("RETAIL_PRICE")).toText()});
    }
    const int found = int(rows.size());
    if (rows.isEmpty())
        rows.append(QStringList());
    m_grid->SetDataRows(std::move(rows));
    for (int column = 0; column < ColumnCount; ++column)
        SetCell(column, 0, ProductHeaders.at(column));
    SetColWidth(ColImage, 70);
    SetColWidth(ColRetail, 70);
    SetColWidth(ColDepartment, 120);
    SetColWidth(ColDescription, 180);
    PanelFound->setText(QString::number(found));
    SetRow(1);
}

QString TFormSearchResults::PictureFile(int row)
{
    m_pictures.setFolder(ImagesPath);
    const QString plu = Cell(ColPLU, row);
    return plu.isEmpty() ? QString() : m_pictures.find(plu + QStringLiteral(".JPG"));
}

void TFormSearchResults::StringGridResDblClick()
{
    BitBtnOK->click();
}

void TFormSearchResults::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Pictures saved since the last showing count.
    if (m_pictures.folder() == ImagesPath)
        m_pictures.refresh();
    else
        m_pictures.setFolder(ImagesPath);
    StringGridRes->setFocus();
}

} // namespace Office
