/*
 * Lets the user find a product and enter how many tickets each branch is to get. Both buttons and
 * Enter lead to LoadProduct(), directly for an exact PLU or by way of the search and result
 * dialogs, and it fills the grid that HasProduct(), Counts() and QuantityRefusal() read
 * afterwards. The dialog writes nothing to the database itself. The grid is the only store of the
 * counts, so its layout of headings, branches and totals is shared by all these methods.
 */
#include "office/products/tagsmith/formremake.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/look.h"
#include "common/forms/uppercasevalidator.h"
#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/branchgrid.h"
#include "office/framework/pickdialogs/formsearchresults.h"
#include "office/framework/productpictures.h"
#include "office/framework/search/formadvancedsearch.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLabel *valuePanel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setFont(Look::verdana(19));
    label->setMinimumWidth(300);
    return label;
}

} // namespace

// The search and result dialogs belong to the caller and are used by reference, so they must
// outlive this one. The window flags leave a title bar without the usual close button.
TFormRemake::TFormRemake(DbSession &session, Office::TFormAdvancedSearch &search, Office::TFormSearchResults &results, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session), m_search(search), m_results(results)
{
    setObjectName(QStringLiteral("FormRemake"));
    setWindowTitle(QStringLiteral("Remake Labels"));
    Look::fillBackground(this, Look::paleBlue());
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Remake Labels"), this);
    header->setFont(Look::verdana(24, true));
    header->setAlignment(Qt::AlignCenter);
    layout->addWidget(header);

    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("PLU:"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(Look::verdana(19));
    Edit1->setValidator(new UpperCaseValidator(Edit1));
    find->addWidget(Edit1);
    ButtonSearch = new QPushButton(QStringLiteral("Search"), this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    // Enter in Edit1 already searches through returnPressed; as an auto default button, Search
    // could be pressed by the same key and search twice.
    ButtonSearch->setAutoDefault(false);
    find->addWidget(ButtonSearch);
    ButtonAdvancedSearch = new QPushButton(QStringLiteral("Advanced Search"), this);
    ButtonAdvancedSearch->setObjectName(QStringLiteral("ButtonAdvancedSearch"));
    ButtonAdvancedSearch->setAutoDefault(false);
    find->addWidget(ButtonAdvancedSearch);
    layout->addLayout(find);

    auto *body = new QHBoxLayout;
    auto *details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("PLU:"), this), 0, 0);
    PanelPLU = valuePanel(this, QStringLiteral("PanelPLU"));
    details->addWidget(PanelPLU, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("DESCRIPTION:"), this), 1, 0);
    PanelDescription = valuePanel(this, QStringLiteral("PanelDescription"));
    details->addWidget(PanelDescription, 1, 1);
    StringGrid2 = new QTableWidget(2, 3, this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setFont(Look::verdana(19));
    StringGrid2->horizontalHeader()->hide();
    StringGrid2->verticalHeader()->hide();
    // The hidden column holds the branch ids, which Counts() reads back together with the
    // quantities.
    StringGrid2->setColumnHidden(0, true);
    StringGrid2->setColumnWidth(1, 200);
    StringGrid2->setColumnWidth(2, 160);
    StringGrid2->setMinimumHeight(300);
    BranchGrid::Attach(StringGrid2);
    // No counts can be typed until LoadProduct() has put branches in the grid.
    StringGrid2->setEnabled(false);
    details->addWidget(StringGrid2, 2, 0, 1, 2);
    body->addLayout(details);
    auto *panelImage = new QLabel(QStringLiteral("No Image"), this);
    panelImage->setObjectName(QStringLiteral("PanelImage"));
    panelImage->setAlignment(Qt::AlignCenter);
    panelImage->setFixedSize(260, 260);
    panelImage->setFrameShape(QFrame::Panel);
    // Lies over the words "No Image" of its parent panel, which show while the picture is hidden.
    Image1 = new QLabel(panelImage);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 2, 256, 256);
    Image1->setScaledContents(true);
    Image1->hide();
    body->addWidget(panelImage, 0, Qt::AlignTop);
    layout->addLayout(body);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(ButtonSearch, &QPushButton::clicked, this, &TFormRemake::ButtonSearchClick);
    connect(ButtonAdvancedSearch, &QPushButton::clicked, this, &TFormRemake::ButtonAdvancedSearchClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormRemake::ButtonSearchClick);
}

void TFormRemake::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

// Tries the text as an exact PLU first: "1000000100" loads at once, while "10000001" matches no
// product and opens the search with that text filled in. A database error ends the attempt without
// opening the search.
void TFormRemake::ButtonSearchClick()
{
    try {
        if (LoadProduct(Edit1->text()))
            return;
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(error.message());
        return;
    }
    m_search.EditPLU->setText(Edit1->text());
    m_search.ClearOnShow = false;
    if (Dialogs::exec(m_search) == QDialog::Accepted)
        ShowResults();
}

// Leaves the search form's PLU text and ClearOnShow alone, unlike Search, which sets both.
void TFormRemake::ButtonAdvancedSearchClick()
{
    if (Dialogs::exec(m_search) == QDialog::Accepted)
        ShowResults();
}

// Runs the query of the accepted search form, shows what it found and loads the chosen product.
// Cancelling or choosing nothing leaves the product loaded before, and its counts, as they were.
void TFormRemake::ShowResults()
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    DbQuery query(m_session);
    try {
        const SearchFilter sql = m_search.GetSQL();
        query.run(sql.text, sql.values);
    } catch (const DbError &error) {
        // The wait window closes before the message, and likewise before the result dialog below,
        // so it does not stand beside a dialog that waits for the user.
        wait.Close();
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(error.message());
        return;
    }
    // The found count is set on both paths (Search and Advanced Search).
    m_results.FillProducts(query);
    m_results.ImagesPath = ImagesPath;
    wait.Close();
    if (Dialogs::exec(m_results) != QDialog::Accepted || m_results.SelectedPLU().isEmpty())
        return;
    Edit1->setText(m_results.SelectedPLU());
    try {
        LoadProduct(Edit1->text());
    } catch (const DbError &error) {
        Office::DMDB->LogException(error);
        Office::DMDB->ShowMsg(error.message());
    }
}

// Returns false when the PLU does not exist and lets a DbError pass to the caller. Both reads come
// before the first change to the dialog, so in either case the earlier product stays whole.
bool TFormRemake::LoadProduct(const QString &plu)
{
    DbQuery product(m_session);
    product.run(QStringLiteral("SELECT PLU, DESCRIPTION FROM PRODUCTS WHERE PLU = :PLU"), {{QStringLiteral(":PLU"), plu}});
    if (product.eof())
        return false;
    const QList<RemakeStore::Branch> branches = RemakeStore(m_session).branches();
    PanelPLU->setText(plu);
    PanelDescription->setText(product.text(QStringLiteral("DESCRIPTION")));

    StringGrid2->clearContents();
    // Row 0 is for headings and the last row for totals, so two branches make four rows, with the
    // branches in rows 1 and 2. BranchGrid takes the column before the row.
    BranchGrid::SetRowCount(StringGrid2, int(branches.size()) + 2);
    BranchGrid::SetCell(StringGrid2, 1, 0, QString());
    BranchGrid::SetCell(StringGrid2, 2, 0, QStringLiteral("BARCODES"));
    for (int i = 0; i < branches.size(); ++i) {
        BranchGrid::SetCell(StringGrid2, 0, i + 1, QString::number(branches.at(i).id));
        BranchGrid::SetCell(StringGrid2, 1, i + 1, branches.at(i).name);
        // Starts from 0 and not from the number already waiting for the branch.
        BranchGrid::SetCell(StringGrid2, 2, i + 1, QStringLiteral("0"));
    }
    BranchGrid::SetCell(StringGrid2, 1, int(branches.size()) + 1, QStringLiteral("TOTALS:"));
    BranchGrid::UpdateTotals(StringGrid2);

    ProductPictures(ImagesPath).showIn(Image1, plu);

    StringGrid2->setEnabled(true);
    StringGrid2->setFocus();
    // Without branches, row 1 is the totals row and must not become the cell to type in. Here the
    // row comes first: row 1, column 2 is the first branch's count.
    if (!branches.isEmpty())
        StringGrid2->setCurrentCell(1, 2);
    return true;
}

bool TFormRemake::HasProduct() const
{
    // The grid is built with two rows, so this is false until a load has added at least one
    // branch. A product loaded with no branches counts as none.
    return BranchGrid::RowCount(StringGrid2) > 2 && !BranchGrid::Cell(StringGrid2, 0, 1).isEmpty();
}

QString TFormRemake::Plu() const
{
    return PanelPLU->text();
}

QList<RemakeStore::Count> TFormRemake::Counts() const
{
    QList<RemakeStore::Count> counts;
    // Leaves out the headings and the totals row. Text that is no valid quantity becomes 0 here,
    // so a caller must ask QuantityRefusal() first or a typing error passes for a zero.
    for (int row = 1; row < BranchGrid::RowCount(StringGrid2) - 1; ++row)
        counts.append({BranchGrid::Cell(StringGrid2, 0, row).toLongLong(), LineQuantity::parse(BranchGrid::Cell(StringGrid2, 2, row)).value_or(0)});
    return counts;
}

QString TFormRemake::QuantityRefusal()
{
    // Without a product there are no counts to refuse, so the answer is empty.
    return HasProduct() ? BranchGrid::Refusal(StringGrid2) : QString();
}

void TFormRemake::accept()
{
    // OK closes the dialog even when no product was loaded, so the caller has to check
    // HasProduct() before writing. With a product, a refused quantity keeps the dialog open.
    if (!HasProduct() || BranchGrid::QuantitiesTaken(StringGrid2))
        QDialog::accept();
}
