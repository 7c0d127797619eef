#include "till/sale/formsearchresults.h"

#include "till/foundation/dmhws.h"
#include "till/foundation/touchlook.h"
#include "till/sale/productpicture.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Till {

namespace {

const QStringList Headers = {QStringLiteral("Image"),      QStringLiteral("PLU"),      QStringLiteral("Supplier"),
                             QStringLiteral("Description"), QStringLiteral("Category"), QStringLiteral("Department"),
                             QStringLiteral("Brand"),      QStringLiteral("Retail")};

// The grid's cells as the till draws them: the selected row blue with white bold text, the
// others white with black text, and the product's picture in the first column.
class ResultsDelegate : public QStyledItemDelegate
{
public:
    ResultsDelegate(TFormSearchResults *form)
        : QStyledItemDelegate(form)
        , m_form(form)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect rect = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        if (index.column() == 0) {
            const QString plu = index.siblingAtColumn(1).data().toString();
            const QImage picture = ProductPicture::read(m_form->ImagesPath, plu);
            if (!picture.isNull()) {
                painter->fillRect(rect, Qt::white);
                painter->drawImage(QRect(rect.left() + 1, rect.top() + 1, 68, 68), picture);
            } else {
                painter->fillRect(rect, selected ? QColor(Qt::blue) : QColor(Qt::white));
            }
            return;
        }
        painter->save();
        painter->fillRect(rect, selected ? QColor(Qt::blue) : QColor(Qt::white));
        QFont font = painter->font();
        font.setPointSize(10);
        font.setBold(selected);
        painter->setFont(font);
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }

private:
    TFormSearchResults *m_form;
};

} // namespace

TFormSearchResults::TFormSearchResults(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSearchResults"));
    setWindowTitle(QStringLiteral("Search Results"));
    TouchLook::dialogFrame(this);
    resize(1010, 700);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Search Results:"), 75);
    PanelFound = new QLabel(QStringLiteral("0"), PanelTop);
    PanelFound->setObjectName(QStringLiteral("PanelFound"));
    PanelFound->setFont(Look::verdana(29, true));
    auto *topLayout = new QHBoxLayout(PanelTop);
    topLayout->addStretch();
    topLayout->addWidget(PanelFound);
    topLayout->setContentsMargins(8, 0, 24, 0);
    layout->addWidget(PanelTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    StringGridRes = new QTableWidget(this);
    StringGridRes->setObjectName(QStringLiteral("StringGridRes"));
    StringGridRes->setColumnCount(int(Headers.size()));
    StringGridRes->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridRes->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridRes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridRes->setShowGrid(true);
    StringGridRes->verticalHeader()->hide();
    StringGridRes->verticalHeader()->setDefaultSectionSize(70);
    StringGridRes->horizontalHeader()->setDefaultSectionSize(120);
    StringGridRes->horizontalHeader()->setFixedHeight(30);
    StringGridRes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGridRes->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(194, 209, 243); color: black;"
                       " font-weight: bold; font-size: 12pt; }"));
    StringGridRes->setItemDelegate(new ResultsDelegate(this));
    body->addWidget(StringGridRes, 1);

    auto *keys = new QVBoxLayout;
    ButtonUp = TouchLook::pictureKey(this, QStringLiteral("ButtonUp"), style()->standardIcon(QStyle::SP_ArrowUp),
                                     QStringLiteral("Up"));
    ButtonTendDown = TouchLook::pictureKey(this, QStringLiteral("ButtonTendDown"),
                                           style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Down"));
    ButtonYes = TouchLook::pictureKey(this, QStringLiteral("ButtonYes"), style()->standardIcon(QStyle::SP_DialogYesButton),
                                      QStringLiteral("Yes"));
    ButtonNo = TouchLook::pictureKey(this, QStringLiteral("ButtonNo"), style()->standardIcon(QStyle::SP_DialogNoButton),
                                     QStringLiteral("No"));
    keys->addWidget(ButtonUp);
    keys->addWidget(ButtonTendDown);
    keys->addStretch();
    keys->addWidget(ButtonYes);
    keys->addWidget(ButtonNo);
    body->addLayout(keys);
    layout->addLayout(body, 1);

    connect(ButtonUp, &QAbstractButton::clicked, this, &TFormSearchResults::ButtonUpClick);
    connect(ButtonTendDown, &QAbstractButton::clicked, this, &TFormSearchResults::ButtonTendDownClick);
    connect(ButtonYes, &QAbstractButton::clicked, this, &TFormSearchResults::ButtonYesClick);
    connect(ButtonNo, &QAbstractButton::clicked, this, &TFormSearchResults::ButtonNoClick);
    connect(StringGridRes, &QTableWidget::cellDoubleClicked, this, &TFormSearchResults::StringGridResDblClick);

    InitGrid();
}

void TFormSearchResults::InitGrid()
{
    StringGridRes->clearContents();
    SetRowCount(2);
    StringGridRes->setHorizontalHeaderLabels(Headers);
    StringGridRes->setColumnWidth(1, 100);
    StringGridRes->setColumnWidth(0, 70);
    StringGridRes->setColumnWidth(3, 190);
}

void TFormSearchResults::SetFoundCount(const QString &text)
{
    PanelFound->setText(text);
}

int TFormSearchResults::RowCount() const
{
    return StringGridRes->rowCount() + 1;
}

void TFormSearchResults::SetRowCount(int rows)
{
    StringGridRes->setRowCount(qMax(rows - 1, 1));
}

void TFormSearchResults::SetCell(int column, int row, const QString &text)
{
    if (row < 1)
        return;
    auto *item = StringGridRes->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        StringGridRes->setItem(row - 1, column, item);
    }
    item->setText(text);
}

QString TFormSearchResults::Cell(int column, int row) const
{
    const QTableWidgetItem *item = row >= 1 ? StringGridRes->item(row - 1, column) : nullptr;
    return item ? item->text() : QString();
}

int TFormSearchResults::SelectedRow() const
{
    return StringGridRes->currentRow() + 1;
}

void TFormSearchResults::SelectRow(int row)
{
    const int bounded = qBound(1, row, RowCount() - 1);
    StringGridRes->setCurrentCell(bounded - 1, 1);
    StringGridRes->selectRow(bounded - 1);
}

void TFormSearchResults::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    StringGridRes->setFocus();
}

void TFormSearchResults::ButtonUpClick()
{
    SelectRow(SelectedRow() - PageRows);
    if (DMHWS)
        DMHWS->ParkCursor();
}

void TFormSearchResults::ButtonTendDownClick()
{
    SelectRow(SelectedRow() + PageRows);
    if (DMHWS)
        DMHWS->ParkCursor();
}

void TFormSearchResults::ButtonYesClick()
{
    accept();
}

void TFormSearchResults::ButtonNoClick()
{
    reject();
}

void TFormSearchResults::StringGridResDblClick()
{
    accept();
}

} // namespace Till
