#include "office/framework/pickdialogs/branchgrid.h"

#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/pickdialogs/dialoglook.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace BranchGrid {

namespace {

// Whether the current cell has been typed into since it was entered (the first key replaces).
const char *const TypingProperty = "branchGridTyping";

bool isTyping(const QTableWidget *grid)
{
    return grid->property(TypingProperty).toBool();
}

void setTyping(QTableWidget *grid, bool typing)
{
    grid->setProperty(TypingProperty, typing);
}

bool isTotalsText(const QString &text)
{
    return text == QLatin1String("TOTALS:");
}

class BranchGridDelegate : public QStyledItemDelegate
{
public:
    explicit BranchGridDelegate(QTableWidget *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column();
        const int row = index.row();
        const CellLook look = LookOf(m_grid, column, row);
        if (look.kind == CellLook::GridDefault) {
            const bool fixed = row == 0 || column < FixedColumns;
            if (fixed) {
                painter->fillRect(option.rect, vclColour(DialogLook::FixedBlue));
                painter->setPen(m_grid->palette().color(QPalette::Text));
                painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                  index.data().toString());
            } else {
                painter->fillRect(option.rect, Qt::white);
                painter->setPen(Qt::black);
                painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                  index.data().toString());
            }
            return;
        }
        QColor background;
        QColor text;
        switch (look.kind) {
        case CellLook::Current: background = Qt::blue; text = Qt::white; break;
        case CellLook::Totals: background = vclColour(DialogLook::FixedBlue); text = m_grid->palette().color(QPalette::Text); break;
        case CellLook::Negative: background = Qt::red; text = Qt::white; break;
        case CellLook::Zero: background = Qt::yellow; text = QColor(128, 0, 0); break;
        case CellLook::Positive: background = QColor(0, 128, 0); text = Qt::white; break;
        case CellLook::GridDefault: break;
        }
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(text);
        painter->drawText(option.rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }

private:
    QTableWidget *m_grid;
};

// Routes the grid's keys and keeps its current cell off the TOTALS row and the fixed columns.
class BranchGridFilter : public QObject
{
public:
    explicit BranchGridFilter(QTableWidget *grid)
        : QObject(grid)
        , m_grid(grid)
    {
        connect(grid, &QTableWidget::currentCellChanged, this, &BranchGridFilter::currentCellChanged);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_grid && event->type() == QEvent::KeyPress)
            return KeyPress(m_grid, static_cast<QKeyEvent *>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    void currentCellChanged(int row, int column, int previousRow, int previousColumn)
    {
        if (m_moving || row < 0)
            return;
        UpdateTotals(m_grid);
        setTyping(m_grid, false);
        const bool refused = row == 0 || row >= RowCount(m_grid) - 1 || column < FixedColumns;
        if (refused) {
            m_moving = true;
            if (previousRow > 0 && previousRow < RowCount(m_grid) - 1 && previousColumn >= FixedColumns)
                m_grid->setCurrentCell(previousRow, previousColumn);
            else if (RowCount(m_grid) > 2 && m_grid->columnCount() > FixedColumns)
                m_grid->setCurrentCell(1, FixedColumns);
            m_moving = false;
        }
        m_grid->viewport()->update();
    }

    QTableWidget *m_grid;
    bool m_moving = false;
};

void typeIntoCurrentCell(QTableWidget *grid, const QString &typed, bool backspace)
{
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row < 1 || column < FixedColumns)
        return;
    QString text = isTyping(grid) ? Cell(grid, column, row) : QString();
    if (backspace)
        text.chop(1);
    else
        text += typed;
    SetCell(grid, column, row, text);
    setTyping(grid, true);
}

void moveOnAfterEnter(QTableWidget *grid)
{
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (const std::optional<qint64> quantity = LineQuantity::parse(Cell(grid, column, row)))
        SetCell(grid, column, row, QString::number(*quantity));
    int nextColumn = column + 1;
    int nextRow = row;
    if (column >= grid->columnCount() - 2) {
        nextColumn = FixedColumns;
        nextRow = row + 1 > RowCount(grid) - 2 ? 1 : row + 1;
    }
    grid->setCurrentCell(nextRow, nextColumn);
    setTyping(grid, false);
}

} // namespace

QString Cell(const QTableWidget *grid, int column, int row)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

void SetCell(QTableWidget *grid, int column, int row, const QString &text)
{
    if (row < 0 || row >= grid->rowCount() || column < 0 || column >= grid->columnCount())
        return;
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

int RowCount(const QTableWidget *grid)
{
    return grid->rowCount();
}

void SetRowCount(QTableWidget *grid, int rows)
{
    grid->setRowCount(rows);
}

qint64 WholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QString Refusal(QTableWidget *grid)
{
    for (int row = 1; row <= RowCount(grid) - 2; ++row) {
        for (int column = QuantityColumn; column < grid->columnCount(); ++column) {
            const QString text = Cell(grid, column, row);
            if (LineQuantity::parse(text))
                continue;
            grid->setCurrentCell(row, column);
            return LineQuantity::refusal(text, Cell(grid, 1, row));
        }
    }
    return QString();
}

bool QuantitiesTaken(QTableWidget *grid)
{
    const QString refused = Refusal(grid);
    if (refused.isEmpty())
        return true;
    Office::DMDB->ShowMsg(refused);
    grid->setFocus();
    return false;
}

void UpdateTotals(QTableWidget *grid)
{
    const int rows = RowCount(grid);
    if (rows < 2 || grid->columnCount() <= QuantityColumn)
        return;
    qint64 total = 0;
    for (int row = 1; row <= rows - 2; ++row) {
        const QString text = Cell(grid, QuantityColumn, row);
        if (!text.isEmpty())
            total += WholeNumber(text);
    }
    SetCell(grid, QuantityColumn, rows - 1, QString::number(total));
}

void ClearGrid(QTableWidget *grid)
{
    for (int row = 1; row < RowCount(grid); ++row) {
        for (int column = QuantityColumn; column < grid->columnCount(); ++column)
            SetCell(grid, column, row, QStringLiteral("0"));
    }
}

CellLook LookOf(const QTableWidget *grid, int column, int row)
{
    CellLook look;
    if (row == grid->currentRow() && column == grid->currentColumn()) {
        look.kind = CellLook::Current;
        return look;
    }
    const QString text = Cell(grid, column, row);
    const bool number = CellIsNumber(text);
    const double value = number ? QLocale().toDouble(text) : 0.0;
    const bool totals = row == RowCount(grid) - 1 || isTotalsText(Cell(grid, 1, row)) || isTotalsText(Cell(grid, column, 0));
    if (totals) {
        look.kind = number && value < 0 ? CellLook::Negative : CellLook::Totals;
        return look;
    }
    const bool fixed = row == 0 || column < FixedColumns;
    if (fixed || !number)
        return look;
    look.kind = value < 0 ? CellLook::Negative : value == 0 ? CellLook::Zero : CellLook::Positive;
    return look;
}

void Attach(QTableWidget *grid)
{
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setItemDelegate(new BranchGridDelegate(grid));
    grid->installEventFilter(new BranchGridFilter(grid));
}

bool KeyPress(QTableWidget *grid, QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool backspace = key == Qt::Key_Backspace;
    if (!enter && !backspace && event->text().isEmpty())
        return false;  // arrows, Tab, Escape: the grid or the dialog moves on
    if (key == Qt::Key_Escape)
        return false;
    UpdateTotals(grid);
    if (backspace) {
        typeIntoCurrentCell(grid, QString(), true);
    } else if (enter) {
        if (grid->currentRow() >= 1 && grid->currentColumn() >= FixedColumns)
            moveOnAfterEnter(grid);
    } else {
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isPrint())
            typeIntoCurrentCell(grid, typed, false);
    }
    grid->viewport()->update();
    return true;
}

} // namespace BranchGrid
