#include "office/purchasing/documentwindow.h"

#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/formproduct.h"
#include "office/framework/pickdialogs/formreturnssearchresults.h"
#include "office/purchasing/documentfields.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using Office::DMDB;

void DocumentWindow::CreateSupplierAndSearch()
{
    PanelSupplier = new QLabel(Content);
    PanelSupplier->setObjectName(QStringLiteral("PanelSupplier"));
    PanelSupplier->setMinimumWidth(260);
    PanelSupplier->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; padding: 2px; "
                                                "font-weight: bold; }"));
    ButtonSearch = new QPushButton(QStringLiteral("Search"), Content);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
}

void DocumentWindow::AddLinesGrid(QBoxLayout *content, int columns, int pictureSide, const QString &extraStyle)
{
    StringGrid2 = new QTableWidget(2, columns, Content);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->verticalHeader()->setDefaultSectionSize(37);
    StringGrid2->verticalHeader()->hide();
    StringGrid2->setIconSize(QSize(pictureSide, pictureSide));
    QString style = QStringLiteral("QTableWidget { selection-background-color: navy; selection-color: white; }");
    if (!extraStyle.isEmpty())
        style += QLatin1Char(' ') + extraStyle;
    StringGrid2->setStyleSheet(style);
    StringGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    content->addWidget(StringGrid2, 1);
}

void DocumentWindow::AddLineButtons(QBoxLayout *content, const QString &retailColour)
{
    using DocumentFields::caption;
    using DocumentFields::totalPanel;
    auto *row = new QHBoxLayout;
    auto button = [this, row](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, Content);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    ButtonAddProducts = button(QStringLiteral("ButtonAddProducts"), QStringLiteral("Add Products"));
    ButtonDeleteProducts = button(QStringLiteral("ButtonDeleteProducts"), QStringLiteral("Delete Product"));
    ButtonDeleteAllProducts = button(QStringLiteral("ButtonDeleteAllProducts"), QStringLiteral("Delete All Products"));
    row->addStretch();
    PanelTotalProducts = totalPanel(Content, QStringLiteral("PanelTotalProducts"), QStringLiteral("black"));
    PanelTotalCost = totalPanel(Content, QStringLiteral("PanelTotalCost"), QStringLiteral("red"));
    PanelTotalRetail = totalPanel(Content, QStringLiteral("PanelTotalRetail"), retailColour);
    row->addWidget(caption(Content, QStringLiteral("Total Qty:")));
    row->addWidget(PanelTotalProducts);
    row->addWidget(caption(Content, QStringLiteral("Total Cost:")));
    row->addWidget(PanelTotalCost);
    row->addWidget(caption(Content, QStringLiteral("Total Retail:")));
    row->addWidget(PanelTotalRetail);
    content->addLayout(row);
}

void DocumentWindow::ShowTotals(qint64 quantity, const Money &cost, const Money &retail)
{
    PanelTotalProducts->setText(QString::number(quantity));
    PanelTotalCost->setText(cost.toText());
    PanelTotalRetail->setText(retail.toText());
}

void DocumentWindow::SetHeaderEditable(bool editable)
{
    ButtonSearch->setVisible(!editable);
    EditRef->setReadOnly(!editable);
    EditReason->setReadOnly(!editable);
    for (QPushButton *b : {ButtonAddProducts, ButtonDeleteProducts, ButtonDeleteAllProducts})
        b->setVisible(editable);
}

int DocumentWindow::SelectedLine() const
{
    const int row = StringGrid2->currentRow();
    return row >= 0 && row < LineCount() ? row : -1;
}

void DocumentWindow::Fail(const std::exception &error)
{
    DMDB->ShowException(error);
}

QString DocumentWindow::ChooseFound(TFormReturnsSearchResults &results, const QStringList &headers,
                                    const QList<QStringList> &rows, qint64 quantity, const Money &cost,
                                    const Money &retail)
{
    for (int c = 0; c < headers.size(); ++c)
        results.SetCell(c, 0, headers.at(c));
    results.Grid().SetDataRows(rows);
    results.PanelFound->setText(QString::number(rows.size()));
    results.PanelTotalQty->setText(QString::number(quantity));
    results.PanelTotalCost->setText(cost.toText());
    results.PanelTotalRetail->setText(retail.toText());
    results.SetRow(1);
    if (Dialogs::exec(results) != QDialog::Accepted || results.Row() < 1)
        return QString();
    return results.Cell(1, results.Row());
}

void DocumentWindow::ShowProductDetails(TFormProduct &dialog, const QString &plu)
{
    DbQuery product(DMDB->DBSessionRemote);
    product.run(QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = :PLU"), {{QStringLiteral(":PLU"), plu}});
    if (product.eof())
        return;
    dialog.Fill(product, ImagesPath);
    dialog.EditExternalBarcode->clear();
    Dialogs::exec(dialog);
}

QImage DocumentWindow::PrintLogo() const
{
    return DMDB->Settings->LOUseImages ? QImage(ImagesPath + QStringLiteral("Logo.jpg")) : QImage();
}

void DocumentWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && StringGrid2->hasFocus() && ModeText() == QLatin1String("Add")) {
        ButtonDeleteProductsClick();
        return;
    }
    EditorWindow::keyReleaseEvent(event);
}
