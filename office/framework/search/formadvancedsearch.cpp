#include "office/framework/search/formadvancedsearch.h"

#include "common/forms/focuscolour.h"
#include "common/forms/look.h"
#include "common/search/productsearchquery.h"
#include "common/search/searchedits.h"
#include "office/framework/formhelpers.h"
#include "platform/messages/messages.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Office {

TFormAdvancedSearch::TFormAdvancedSearch(Build build, QWidget *parent)
    : QDialog(parent)
    , JoinStarted(build == Build::PurchaseOrder)
    , m_build(build)
{
    setObjectName(QStringLiteral("FormAdvancedSearch"));
    setWindowTitle(QStringLiteral("Advanced Search"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Look::fillBackground(this, Look::paleBlue());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    PanelTop = new QLabel(build == Build::PurchaseOrder ? QStringLiteral("Advanced Search:")
                                                        : QStringLiteral("Advanced Search"), this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setAlignment(Qt::AlignCenter);
    Look::fillBackground(PanelTop, Qt::white);
    QFont titleFont = PanelTop->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    PanelTop->setFont(titleFont);
    PanelTop->setFixedHeight(48);
    layout->addWidget(PanelTop);

    if (build != Build::Product)
        layout->addWidget(buildOrderPanel());

    auto *criteria = new QWidget(this);
    auto *grid = new QGridLayout(criteria);
    grid->setContentsMargins(12, 8, 12, 8);
    // Three rows on the form: Supplier, PLU, SKU; Description, Category, Department; Brand,
    // External Barcode, Serial No.
    const QList<ProductCriterion> &fields = productCriteria();
    QList<QLineEdit *> edits;
    for (int i = 0; i < fields.size(); ++i) {
        QLineEdit *edit = addEdit(criteria, fields[i].editName);
        auto *label = new QLabel(fields[i].label, criteria);
        label->setBuddy(edit);
        grid->addWidget(label, (i / 3) * 2, i % 3);
        grid->addWidget(edit, (i / 3) * 2 + 1, i % 3);
        edits.append(edit);
    }
    EditSupplier = edits[0];
    EditPLU = edits[1];
    EditSKU = edits[2];
    EditDescription = edits[3];
    EditCategory = edits[4];
    EditDepartment = edits[5];
    EditBrandLabel = edits[6];
    EditExternalBarcode = edits[7];
    EditSerialNo = edits[8];
    layout->addWidget(criteria);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = ok;
    BitBtn2 = cancel;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormAdvancedSearch::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit *TFormAdvancedSearch::addEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    TypeInCapitals(edit);
    new FocusColour(edit);  // yellow while it has the focus
    return edit;
}

QFrame *TFormAdvancedSearch::buildOrderPanel()
{
    const bool orders = m_build == Build::PurchaseOrder;
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(Panel1);
    grid->setContentsMargins(12, 8, 12, 0);
    EditReturnNo = addEdit(Panel1, QStringLiteral("EditReturnNo"));
    EditReturnRef = addEdit(Panel1, QStringLiteral("EditReturnRef"));
    EditReturnReason = addEdit(Panel1, QStringLiteral("EditReturnReason"));
    const QStringList labels = orders ? QStringList{QStringLiteral("Order No:"), QStringLiteral("Order Ref:"),
                                                    QStringLiteral("Order Reason:")}
                                      : QStringList{QStringLiteral("No:"), QStringLiteral("Ref:"), QStringLiteral("Reason:")};
    const QList<QLineEdit *> edits = {EditReturnNo, EditReturnRef, EditReturnReason};
    for (int i = 0; i < edits.size(); ++i) {
        auto *label = new QLabel(labels[i], Panel1);
        label->setBuddy(edits[i]);
        grid->addWidget(label, 0, i);
        grid->addWidget(edits[i], 1, i);
    }
    if (orders) {
        grid->addWidget(new QLabel(QStringLiteral("Order Status:"), Panel1), 0, 3);
        CheckListBox1 = new QListWidget(Panel1);
        CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
        // The two states side by side.
        CheckListBox1->setFlow(QListView::LeftToRight);
        CheckListBox1->setFixedHeight(CheckListBox1->fontMetrics().height() * 2);
        for (const QString &state : {QStringLiteral("ACTIVE"), QStringLiteral("CANCELLED")}) {
            auto *item = new QListWidgetItem(state, CheckListBox1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        grid->addWidget(CheckListBox1, 1, 3);
    }
    return Panel1;
}

QList<QLineEdit *> TFormAdvancedSearch::productEdits() const
{
    return {EditSupplier, EditPLU, EditSKU, EditDescription, EditCategory, EditDepartment, EditBrandLabel,
            EditExternalBarcode, EditSerialNo};
}

bool TFormAdvancedSearch::OrderPanelShown() const
{
    return Panel1 && !Panel1->isHidden();
}

void TFormAdvancedSearch::SetStatusTicked(int item, bool ticked)
{
    if (CheckListBox1 && item >= 0 && item < CheckListBox1->count())
        CheckListBox1->item(item)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TFormAdvancedSearch::StatusTicked(int item) const
{
    return CheckListBox1 && item >= 0 && item < CheckListBox1->count()
        && CheckListBox1->item(item)->checkState() == Qt::Checked;
}

void TFormAdvancedSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QLineEdit *first = OrderPanelShown() ? EditReturnNo : EditSupplier;
    switch (m_build) {
    case Build::PurchaseOrder:
        if (ClearOnShow) {
            EditReturnNo->clear();
            EditReturnRef->clear();
            EditReturnReason->clear();
            SetStatusTicked(0, false);
            SetStatusTicked(1, false);
            for (QLineEdit *edit : productEdits())
                edit->clear();
        }
        break;
    case Build::Returns:
        // The panel's own edits keep their text from one search to the next.
        if (ClearOnShow) {
            for (QLineEdit *edit : productEdits())
                edit->clear();
        }
        break;
    case Build::Product:
        JoinStarted = false;
        if (ClearOnShow) {
            for (QLineEdit *edit : productEdits())
                edit->clear();
        }
        first = EditSupplier;
        break;
    }
    first->setFocus();
}

void TFormAdvancedSearch::EditSupplierEnter(QLineEdit *edit)
{
    Look::fillField(edit, Qt::yellow);
}

void TFormAdvancedSearch::EditSupplierExit(QLineEdit *edit)
{
    Look::fillField(edit, Qt::white);
}

SearchCriteria TFormAdvancedSearch::Criteria() const
{
    SearchCriteria criteria;
    readProductCriteria(*this, criteria);
    if (Panel1) {
        criteria.number = EditReturnNo->text();
        criteria.reference = EditReturnRef->text();
        criteria.reason = EditReturnReason->text();
        criteria.statusActive = StatusTicked(0);
        criteria.statusCancelled = StatusTicked(1);
    }
    return criteria;
}

void TFormAdvancedSearch::OkClick()
{
    // Refused here, with the criterion named, rather than as an SQL error the user never sees.
    if (const QString refused = Criteria().refusal(); !refused.isEmpty()) {
        Messages::show(refused);
        return;
    }
    accept();
}

QString TFormAdvancedSearch::WhereOrAnd()
{
    return ConditionBuilder::WhereOrAnd(m_build, JoinStarted);
}

SearchFilter TFormAdvancedSearch::BuildFilter()
{
    return BuildFilter(JoinStarted);
}

SearchFilter TFormAdvancedSearch::BuildFilter(bool joinStarted)
{
    return BuildFilter(joinStarted, QString());
}

SearchFilter TFormAdvancedSearch::BuildFilter(bool joinStarted, const QString &productTable)
{
    ConditionBuilder builder(m_build);
    builder.ProductTable = productTable;
    const SearchFilter filter = builder.BuildFilter(Criteria(), OrderPanelShown(), joinStarted);
    JoinStarted = builder.JoinStarted;
    return filter;
}

SearchFilter TFormAdvancedSearch::GetSQL() const
{
    return ProductSearchQuery::forBackOffice(m_build, Criteria(), SupplierID);
}

} // namespace Office
