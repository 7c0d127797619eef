#include "office/purchasing/intakebay/formorderdetails.h"

#include "common/forms/look.h"
#include "core/linequantity.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "platform/messages/messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const headers[] = {"PLU:", "SKU:", "Brand:", "External:", "Serial No:", "Description:",
                               "Order Qty:", "Delivery Qty:", "O.S. Qty:", "Book In:", ""};

QLabel *valuePanel(QWidget *parent, const QString &name, const QString &background = QStringLiteral("white"))
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(130);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid gray; padding: 2px; }").arg(background));
    return label;
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    return label;
}

// A "Book In:" cell takes what is typed as it is (the booking refuses what is no quantity, with
// its own message); Escape while typing cancels the dialog rather than only the typing.
class BookInDelegate : public QStyledItemDelegate
{
public:
    explicit BookInDelegate(QDialog *dialog)
        : QStyledItemDelegate(dialog)
        , m_dialog(dialog)
    {
    }

    bool eventFilter(QObject *editor, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_dialog->reject();
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            NumberField(line, LineQuantity::MaxDigits);
        return editor;
    }

private:
    QDialog *m_dialog;
};

} // namespace

TFormOrderDetails::TFormOrderDetails(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormOrderDetails"));
    setWindowTitle(QStringLiteral("Order Details:"));
    setFixedSize(1180, 640);
    Look::fillBackground(this, Look::paleBlue());
    auto *layout = new QVBoxLayout(this);

    auto *title = new QHBoxLayout;
    PanelSupplier = new QLabel(this);
    PanelSupplier->setObjectName(QStringLiteral("PanelSupplier"));
    PanelSupplier->setFont(Look::verdanaPoints(12, true));
    title->addWidget(PanelSupplier);
    title->addStretch();
    auto *heading = new QLabel(QStringLiteral("Order Details"), this);
    heading->setFont(Look::verdanaPoints(14, true));
    title->addWidget(heading);
    title->addStretch();
    layout->addLayout(title);

    auto *strips = new QGridLayout;
    PanelOrderNo = valuePanel(this, QStringLiteral("PanelOrderNo"));
    PanelOrderRef = valuePanel(this, QStringLiteral("PanelOrderRef"));
    PanelOrderDate = valuePanel(this, QStringLiteral("PanelOrderDate"));
    PanelOrderedBy = valuePanel(this, QStringLiteral("PanelOrderedBy"));
    PanelComment = valuePanel(this, QStringLiteral("PanelComment"));
    PanelDeliveryDate = valuePanel(this, QStringLiteral("PanelDeliveryDate"));
    PanelStatus = valuePanel(this, QStringLiteral("PanelStatus"), QStringLiteral("yellow"));
    strips->addWidget(caption(this, QStringLiteral("Order No:")), 0, 0);
    strips->addWidget(PanelOrderNo, 0, 1);
    strips->addWidget(caption(this, QStringLiteral("Order Ref:")), 0, 2);
    strips->addWidget(PanelOrderRef, 0, 3);
    strips->addWidget(caption(this, QStringLiteral("Order Date:")), 0, 4);
    strips->addWidget(PanelOrderDate, 0, 5);
    strips->addWidget(caption(this, QStringLiteral("Ordered By:")), 0, 6);
    strips->addWidget(PanelOrderedBy, 0, 7);
    strips->addWidget(caption(this, QStringLiteral("Comment:")), 1, 0);
    strips->addWidget(PanelComment, 1, 1, 1, 3);
    strips->addWidget(caption(this, QStringLiteral("Delivery Date:")), 1, 4);
    strips->addWidget(PanelDeliveryDate, 1, 5);
    strips->addWidget(caption(this, QStringLiteral("Status:")), 1, 6);
    strips->addWidget(PanelStatus, 1, 7);
    layout->addLayout(strips);

    StringGrid2 = new QTableWidget(1, ColumnCount, this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->verticalHeader()->hide();
    StringGrid2->verticalHeader()->setDefaultSectionSize(24);
    StringGrid2->horizontalHeader()->setDefaultSectionSize(97);
    StringGrid2->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(194, 209, 243); font-weight: bold; }"));
    StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid2->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed
                                 | QAbstractItemView::DoubleClicked);
    StringGrid2->setItemDelegateForColumn(ColBookIn, new BookInDelegate(this));
    StringGrid2->setStyleSheet(QStringLiteral("QTableWidget { selection-background-color: blue; selection-color: white; }"));
    layout->addWidget(StringGrid2, 1);

    auto *bottom = new QHBoxLayout;
    CheckBoxBarCodes = new QCheckBox(QStringLiteral("Create Barcodes"), this);
    CheckBoxBarCodes->setObjectName(QStringLiteral("CheckBoxBarCodes"));
    ButtonBookAllAsDelivered = new QPushButton(QStringLiteral("All As Delivered"), this);
    ButtonBookAllAsDelivered->setObjectName(QStringLiteral("ButtonBookAllAsDelivered"));
    ButtonBookAllAsDelivered->setAutoDefault(false);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setAutoDefault(false);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    bottom->addWidget(CheckBoxBarCodes);
    bottom->addStretch();
    bottom->addWidget(ButtonBookAllAsDelivered);
    bottom->addWidget(ButtonOK);
    bottom->addWidget(ButtonCancel);
    layout->addLayout(bottom);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormOrderDetails::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonBookAllAsDelivered, &QPushButton::clicked, this, &TFormOrderDetails::ButtonBookAllAsDeliveredClick);
    // Escape cancels and Enter moves on even while a "Book In:" cell is being typed into.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::reject);
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &TFormOrderDetails::NextBookIn);
    ResetGrid();
}

void TFormOrderDetails::ResetGrid()
{
    StringGrid2->clearContents();
    StringGrid2->setRowCount(1);
    StringGrid2->setColumnCount(ColumnCount);
    QStringList labels;
    for (const char *header : headers)
        labels.append(QString::fromLatin1(header));
    StringGrid2->setHorizontalHeaderLabels(labels);
    // The description and the barcode wider than the old form had them: the dialog has room.
    StringGrid2->setColumnWidth(ColExternal, 115);
    StringGrid2->setColumnWidth(ColDescription, 240);
    StringGrid2->setColumnHidden(ColHidden, true);
}

void TFormOrderDetails::FillLines(const QList<GoodsInLine> &lines)
{
    ResetGrid();
    StringGrid2->setRowCount(std::max<int>(1, lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const GoodsInLine &line = lines.at(row);
        const QStringList texts = {line.plu, line.sku, line.brand, line.external, line.serialNo, line.description,
                                   QString::number(line.ordered), QString::number(line.delivered),
                                   QString::number(line.outstanding()), QString(), QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(texts.at(column));
            if (column == ColBookIn)
                item->setBackground(QColor(Qt::lightGray));
            else
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            StringGrid2->setItem(row, column, item);
        }
    }
    if (lines.isEmpty()) {
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            StringGrid2->setItem(0, column, item);
        }
    }
}

int TFormOrderDetails::LineCount() const
{
    int count = 0;
    for (int row = 0; row < StringGrid2->rowCount(); ++row) {
        if (StringGrid2->item(row, ColPlu) && !StringGrid2->item(row, ColPlu)->text().isEmpty())
            ++count;
    }
    return count;
}

QStringList TFormOrderDetails::BookInTexts() const
{
    QStringList texts;
    for (int row = 0; row < LineCount(); ++row) {
        const QTableWidgetItem *item = StringGrid2->item(row, ColBookIn);
        texts.append(item ? item->text() : QString());
    }
    return texts;
}

void TFormOrderDetails::ButtonBookAllAsDeliveredClick()
{
    for (int row = 0; row < LineCount(); ++row) {
        const qint64 outstanding = StringGrid2->item(row, ColOutstanding)->text().toLongLong();
        if (outstanding < 0)
            StringGrid2->item(row, ColBookIn)->setText(QString::number(-outstanding));
    }
}

void TFormOrderDetails::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CheckBoxBarCodes->setChecked(Office::DMDB ? Office::DMDB->Settings->OrdBGMakeLabels : true);
    StringGrid2->setFocus();
    if (LineCount() > 0)
        StringGrid2->setCurrentCell(0, ColBookIn);
}

int TFormOrderDetails::RefusedRow() const
{
    const QStringList texts = BookInTexts();
    for (int row = 0; row < texts.size(); ++row) {
        if (!GoodsInStore::parseBookIn(texts.at(row)))
            return row;
    }
    return -1;
}

void TFormOrderDetails::ButtonOKClick()
{
    const int row = RefusedRow();
    if (row < 0) {
        accept();
        return;
    }
    const QString refusal = GoodsInStore::bookInRefusal(BookInTexts().at(row), StringGrid2->item(row, ColPlu)->text());
    if (Office::DMDB)
        Office::DMDB->ShowMsg(refusal);
    else
        Messages::show(refusal);
    StringGrid2->setFocus();
    StringGrid2->setCurrentCell(row, ColBookIn);
}

void TFormOrderDetails::NextBookIn()
{
    // From the last line back to the first.
    if (LineCount() > 0)
        StringGrid2->setCurrentCell((StringGrid2->currentRow() + 1) % LineCount(), ColBookIn);
}
