#include "office/products/itembook/stockgrid.h"

#include "office/framework/formhelpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

const QColor StockGrid::FixedColour = QColor(194, 209, 243);

namespace {

bool isQuantityColumn(int column)
{
    return column >= BranchStockPage::ColStock && column <= BranchStockPage::ColBarcodes;
}

// Paints the figures by their sign and edits them with the cell's own limits.
class StockCellDelegate : public QStyledItemDelegate
{
public:
    explicit StockCellDelegate(StockGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Every character as typed: Apply reads the cells and names the branch whose figure it refuses.
        NumberField(editor, isQuantityColumn(index.column()) ? BranchStockPage::QuantityDigits : BranchStockPage::PriceLength);
        return editor;
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit const_cast<StockCellDelegate *>(this)->commitData(editor);
                emit const_cast<StockCellDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->EnterPressed();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        const bool totals = index.row() == m_grid->TotalsRow();
        const bool focused = index.row() == m_grid->currentRow() && index.column() == m_grid->currentColumn()
            && index.column() != BranchStockPage::ColBranch && !totals;
        QColor background;
        QColor foreground = Qt::black;
        if (focused) {
            background = QColor(0, 0, 255);
            foreground = Qt::white;
        } else if (totals) {
            const bool negative = BranchStockPage::cellHoldsNumber(text) && text.toDouble() < 0;
            background = negative ? QColor(255, 0, 0) : StockGrid::FixedColour;
            foreground = negative ? QColor(Qt::white) : m_grid->palette().color(QPalette::Text);
        } else if (index.column() != BranchStockPage::ColBranch && BranchStockPage::cellHoldsNumber(text)) {
            const double value = text.toDouble();
            background = value < 0 ? QColor(255, 0, 0) : value == 0 ? QColor(Qt::white) : QColor(0, 128, 0);
            foreground = value == 0 ? QColor(Qt::black) : QColor(Qt::white);
        } else {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(foreground);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    StockGrid *m_grid;
};

} // namespace

StockGrid::StockGrid(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("StringGridStock"));
    setColumnCount(BranchStockPage::ColumnCount);
    setHorizontalHeaderLabels(BranchStockPage::headers());
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setDefaultSectionSize(96);
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(194, 209, 243); }"));
    setColumnWidth(BranchStockPage::ColBranch, 128);
    QFont grid(QStringLiteral("Verdana"));
    grid.setPixelSize(13);
    grid.setBold(true);
    setFont(grid);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new StockCellDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->row() < TotalsRow())
            UpdateStockTotals();
    });
    // The totals row cannot be chosen: the cursor stays where it was.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column, int previousRow, int previousColumn) {
        UpdateStockTotals();
        if (row == TotalsRow() && BranchRows() > 0) {
            const QSignalBlocker block(this);
            setCurrentCell(previousRow >= 0 && previousRow < TotalsRow() ? previousRow : 0,
                           previousColumn > 0 ? previousColumn : qMax(column, 1));
        }
    });
}

void StockGrid::setCellText(int row, int column, const QString &text, bool editable)
{
    auto *cell = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (editable)
        flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    cell->setFlags(flags);
    if (column == BranchStockPage::ColBranch) {
        cell->setBackground(FixedColour);
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    setItem(row, column, cell);
}

void StockGrid::LoadLines(const QList<BranchStockLine> &lines)
{
    const QSignalBlocker block(this);
    m_lines = lines;
    clearContents();
    setRowCount(lines.size() + 1);
    for (int row = 0; row < lines.size(); ++row) {
        for (int column = 0; column < BranchStockPage::ColumnCount; ++column)
            setCellText(row, column, lines.at(row).cell(column), column != BranchStockPage::ColBranch);
    }
    for (int column = 0; column < BranchStockPage::ColumnCount; ++column)
        setCellText(TotalsRow(), column, column == BranchStockPage::ColBranch ? BranchStockPage::totalsLabel() : QString(), false);
    item(TotalsRow(), BranchStockPage::ColBranch)->setBackground(FixedColour);
    // Branch names are read whole: the column widens past its 128 pixels where a name needs it.
    resizeColumnToContents(BranchStockPage::ColBranch);
    setColumnWidth(BranchStockPage::ColBranch, qMax(columnWidth(BranchStockPage::ColBranch) + 8, 128));
    UpdateStockTotals();
}

QList<BranchStockLine> StockGrid::Lines() const
{
    QList<BranchStockLine> lines = m_lines;
    for (int row = 0; row < lines.size(); ++row) {
        for (int column = BranchStockPage::ColStock; column < BranchStockPage::ColumnCount; ++column)
            lines[row].setCell(column, item(row, column) ? item(row, column)->text() : QString());
    }
    return lines;
}

void StockGrid::UpdateStockTotals()
{
    if (!item(TotalsRow(), BranchStockPage::ColStock))
        return;
    const std::array<qint64, 4> sums = BranchStockPage::totals(Lines());
    const QSignalBlocker block(this);
    for (int column = BranchStockPage::ColStock; column <= BranchStockPage::ColBarcodes; ++column)
        item(TotalsRow(), column)->setText(QString::number(sums[column - BranchStockPage::ColStock]));
}

void StockGrid::SetFigures(const QString &text)
{
    const QSignalBlocker block(this);
    for (int row = 0; row <= TotalsRow(); ++row) {
        for (int column = BranchStockPage::ColStock; column < BranchStockPage::ColumnCount; ++column)
            item(row, column)->setText(text);
    }
}

void StockGrid::EnterPressed()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || row >= TotalsRow() || column < BranchStockPage::ColStock)
        return;
    if (isQuantityColumn(column)) {
        // An emptied cell is 0 and a number is shown plainly ("007" is 7); anything else stays
        // as typed for Apply to refuse, never turned into a number it was not.
        QTableWidgetItem *cell = item(row, column);
        const QString text = cell->text().trimmed();
        bool whole = false;
        const qint64 value = text.toLongLong(&whole);
        if (text.isEmpty() || whole)
            cell->setText(QString::number(whole ? value : 0));
    }
    if (column + 1 < BranchStockPage::ColumnCount)
        setCurrentCell(row, column + 1);
    else
        setCurrentCell(row + 1 < TotalsRow() ? row + 1 : 0, BranchStockPage::ColStock);
}

void StockGrid::keyPressEvent(QKeyEvent *event)
{
    UpdateStockTotals();
    if (state() != QAbstractItemView::EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        EnterPressed();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
