#include "till/sale/formadvancedsearch.h"

#include "common/search/productsearchquery.h"
#include "common/search/searchedits.h"
#include "platform/messages/messages.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/touchlook.h"
#include "till/foundation/windowkeys.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Till {

namespace {

// The keyboard and the number pad side by side keep the window within a 1024 x 768 screen.
constexpr int KeyboardKeySize = 52;

void parkCursor()
{
    if (DMHWS)
        DMHWS->ParkCursor();
}

} // namespace

TFormAdvancedSearch::TFormAdvancedSearch(QWidget *parent)
    : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("FormAdvancedSearch"));
    // Search criteria are typed in here.
    markWindowKeys(*this, WindowKeys::Text);
    setWindowTitle(QStringLiteral("Advanced Search"));
    TouchLook::dialogFrame(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Advanced Search"), 75);
    SpeedButtonClose = TouchLook::pictureKey(PanelTop, QStringLiteral("SpeedButtonClose"),
                                             style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    auto *topLayout = new QHBoxLayout(PanelTop);
    topLayout->setContentsMargins(4, 0, 4, 0);
    topLayout->addStretch();
    topLayout->addWidget(SpeedButtonClose);
    layout->addWidget(PanelTop);

    auto *fields = new QWidget(this);
    auto *fieldGrid = new QGridLayout(fields);
    fieldGrid->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(fields);
    // Three rows of three, in the order of the Tab cycle.
    EditPLU = addField(fields, QStringLiteral("EditPLU"), QStringLiteral("Product Code/PLU:"));
    EditSupplier = addField(fields, QStringLiteral("EditSupplier"), QStringLiteral("Supplier:"));
    EditSKU = addField(fields, QStringLiteral("EditSKU"), QStringLiteral("Product Ref/SKU:"));
    EditDescription = addField(fields, QStringLiteral("EditDescription"), QStringLiteral("Description:"));
    EditCategory = addField(fields, QStringLiteral("EditCategory"), QStringLiteral("Category:"));
    EditDepartment = addField(fields, QStringLiteral("EditDepartment"), QStringLiteral("Department:"));
    EditBrandLabel = addField(fields, QStringLiteral("EditBrandLabel"), QStringLiteral("Brand:"));
    EditExternalBarcode = addField(fields, QStringLiteral("EditExternalBarcode"), QStringLiteral("External Barcode:"));
    EditSerialNo = addField(fields, QStringLiteral("EditSerialNo"), QStringLiteral("Serial No:"));
    for (int i = 0; i < m_edits.size(); ++i) {
        auto *label = new QLabel(m_edits[i]->accessibleName(), fields);
        label->setFont(Look::verdana(16, true));
        label->setBuddy(m_edits[i]);
        fieldGrid->addWidget(label, (i / 3) * 2, i % 3);
        fieldGrid->addWidget(m_edits[i], (i / 3) * 2 + 1, i % 3);
    }
    for (int i = 1; i < m_edits.size(); ++i)
        setTabOrder(m_edits[i - 1], m_edits[i]);

    layout->addWidget(buildKeyboard(), 0, Qt::AlignHCenter);

    auto *answers = new QHBoxLayout;
    SpeedButtonYes = TouchLook::pictureKey(this, QStringLiteral("SpeedButtonYes"),
                                           style()->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("Yes"));
    SpeedButtonNo = TouchLook::pictureKey(this, QStringLiteral("SpeedButtonNo"),
                                          style()->standardIcon(QStyle::SP_DialogNoButton), QStringLiteral("No"));
    answers->addStretch();
    answers->addWidget(SpeedButtonYes);
    answers->addSpacing(40);
    answers->addWidget(SpeedButtonNo);
    answers->addStretch();
    layout->addLayout(answers);

    connect(SpeedButtonYes, &QAbstractButton::clicked, this, &TFormAdvancedSearch::SpeedButtonYesClick);
    connect(SpeedButtonNo, &QAbstractButton::clicked, this, &TFormAdvancedSearch::SpeedButtonNoClick);
    connect(SpeedButtonClose, &QAbstractButton::clicked, this, &TFormAdvancedSearch::SpeedButtonCloseClick);

    m_activeEdit = EditPLU;
}

QLineEdit *TFormAdvancedSearch::addField(QWidget *parent, const QString &name, const QString &label)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    edit->setFont(Look::verdana(20));
    edit->setMinimumWidth(260);
    edit->setValidator(new UpperCaseValidator(edit));
    FocusColour *focus = TouchLook::highlightFocus(edit);
    connect(focus, &FocusColour::entered, this, [this, edit] { m_activeEdit = edit; });
    m_edits.append(edit);
    return edit;
}

QAbstractButton *TFormAdvancedSearch::keyboardKey(QWidget *parent, const QString &name, const QString &caption,
                                                  int widthInKeys)
{
    // Keys never take the focus: the field being typed into keeps it.
    auto *key = new QToolButton(parent);
    key->setObjectName(name);
    key->setText(caption);
    key->setFocusPolicy(Qt::NoFocus);
    key->setFont(Look::verdana(caption.size() > 1 ? 14 : 22, true));
    key->setFixedSize(KeyboardKeySize * widthInKeys + 4 * (widthInKeys - 1), KeyboardKeySize);
    return key;
}

QWidget *TFormAdvancedSearch::buildKeyboard()
{
    auto *box = new QGroupBox(QStringLiteral("Keyboard"), this);
    box->setObjectName(QStringLiteral("PanelKB"));
    PanelKB = box;
    auto *layout = new QHBoxLayout(box);

    auto *letters = new QGridLayout;
    letters->setSpacing(4);
    const QStringList rows = {QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"), QStringLiteral("ZXCVBNM")};
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString letter = rows[r].mid(c, 1);
            QAbstractButton *key = keyboardKey(box, QStringLiteral("PanelKB") + letter, letter);
            CharacterKeys.append(key);
            letters->addWidget(key, r, c + r);
        }
    }
    const QList<QPair<QString, QString>> symbols = {{QStringLiteral("underscore"), QStringLiteral("_")},
                                                   {QStringLiteral("comma"), QStringLiteral(",")},
                                                   {QStringLiteral("at"), QStringLiteral("@")},
                                                   {QStringLiteral("dot"), QStringLiteral(".")},
                                                   {QStringLiteral("dash"), QStringLiteral("-")}};
    for (int i = 0; i < symbols.size(); ++i) {
        QAbstractButton *key = keyboardKey(box, QStringLiteral("PanelKB") + symbols[i].first, symbols[i].second);
        CharacterKeys.append(key);
        letters->addWidget(key, 3, i + 1);
    }
    PanelKBesc = keyboardKey(box, QStringLiteral("PanelKBesc"), QStringLiteral("Esc"));
    PanelKBtab = keyboardKey(box, QStringLiteral("PanelKBtab"), QStringLiteral("Tab"));
    PanelKBcaps = keyboardKey(box, QStringLiteral("PanelKBcaps"), QStringLiteral("Caps"));
    PanelKBcaps->setEnabled(false);
    PanelKBbksp = keyboardKey(box, QStringLiteral("PanelKBbksp"), QStringLiteral("Backspace"), 2);
    PanelKPdel = keyboardKey(box, QStringLiteral("PanelKPdel"), QStringLiteral("Del"));
    PanelKBspace = keyboardKey(box, QStringLiteral("PanelKBspace"), QString(), 5);
    letters->addWidget(PanelKBesc, 0, 11);
    letters->addWidget(PanelKBtab, 1, 11);
    letters->addWidget(PanelKBcaps, 2, 11);
    letters->addWidget(PanelKBbksp, 0, 12, 1, 2);
    letters->addWidget(PanelKPdel, 1, 12);
    letters->addWidget(PanelKBspace, 3, 6, 1, 5);
    layout->addLayout(letters);
    layout->addSpacing(16);

    auto *digits = new QGridLayout;
    digits->setSpacing(4);
    const QString numberPad = QStringLiteral("789456123");
    for (int i = 0; i < numberPad.size(); ++i) {
        const QString digit = numberPad.mid(i, 1);
        QAbstractButton *key = keyboardKey(box, QStringLiteral("PanelKP") + digit, digit);
        CharacterKeys.append(key);
        digits->addWidget(key, i / 3, i % 3);
    }
    QAbstractButton *zero = keyboardKey(box, QStringLiteral("PanelKP0"), QStringLiteral("0"));
    CharacterKeys.append(zero);
    digits->addWidget(zero, 3, 1);
    layout->addLayout(digits);

    for (QAbstractButton *key : std::as_const(CharacterKeys))
        connect(key, &QAbstractButton::clicked, this, [this, key] { PanelKBQClick(key); });
    connect(PanelKBspace, &QAbstractButton::clicked, this, &TFormAdvancedSearch::PanelKBspaceClick);
    connect(PanelKBbksp, &QAbstractButton::clicked, this, &TFormAdvancedSearch::PanelKBbkspClick);
    connect(PanelKPdel, &QAbstractButton::clicked, this, &TFormAdvancedSearch::PanelKPdelClick);
    connect(PanelKBtab, &QAbstractButton::clicked, this, &TFormAdvancedSearch::PanelKBtabClick);
    connect(PanelKBesc, &QAbstractButton::clicked, this, &TFormAdvancedSearch::PanelKBescClick);
    return box;
}

void TFormAdvancedSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    JoinStarted = false;
    Confirmed = false;
    if (ClearOnShow) {
        for (QLineEdit *edit : std::as_const(m_edits)) {
            if (edit != EditPLU || ClearPLUOnShow)
                edit->clear();
        }
    }
    setActiveEdit(EditPLU);
}

bool TFormAdvancedSearch::FormKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    closeWith(false);
    return true;
}

void TFormAdvancedSearch::setActiveEdit(QLineEdit *edit)
{
    m_activeEdit = edit;
    edit->setFocus();
}

SearchCriteria TFormAdvancedSearch::Criteria() const
{
    SearchCriteria criteria;
    readProductCriteria(*this, criteria);
    return criteria;
}

QString TFormAdvancedSearch::WhereOrAnd()
{
    return ConditionBuilder::WhereOrAnd(ConditionBuilder::Build::Product, JoinStarted);
}

SearchFilter TFormAdvancedSearch::BuildFilter()
{
    return ConditionBuilder::BuildFilter(ConditionBuilder::Build::Product, Criteria(), false, JoinStarted);
}

SearchFilter TFormAdvancedSearch::ProductQuery(const SearchCriteria &criteria)
{
    // Built from a fresh joining state, so the query is whole however often it is asked for.
    ConditionBuilder builder(ConditionBuilder::Build::Product);
    const SearchFilter conditions = builder.BuildFilter(criteria, false, false);
    SearchFilter query;
    query.text = QStringLiteral(
                     "select plu, supplier_name, sku, description, category_name, department_name, brandlabel_name, "
                     "external_barcode, serial_no, retail_price from products")
        + conditions.text + ProductSearchQuery::productOrder() + QStringLiteral(" limit ") + QString::number(RowLimit);
    query.values = conditions.values;
    return query;
}

SearchFilter TFormAdvancedSearch::GetSQL() const
{
    return ProductQuery(Criteria());
}

void TFormAdvancedSearch::KeyIn(const QString &text)
{
    QLineEdit *edit = m_activeEdit;
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    QString value = edit->text();
    if (edit->hasSelectedText())
        value.remove(start, edit->selectedText().size());
    value.insert(start, text);
    edit->setText(value);
    edit->setCursorPosition(start + 1);
    Look::fillField(edit, Qt::yellow);
}

void TFormAdvancedSearch::PanelKBQClick(QAbstractButton *key)
{
    KeyIn(key->text());
    parkCursor();
}

void TFormAdvancedSearch::PanelKBspaceClick()
{
    KeyIn(QStringLiteral(" "));
    parkCursor();
}

void TFormAdvancedSearch::PanelKBbkspClick()
{
    // Always the last character, wherever the caret stands.
    QString value = m_activeEdit->text();
    value.chop(1);
    m_activeEdit->setText(value);
    m_activeEdit->setCursorPosition(value.size());
    parkCursor();
}

void TFormAdvancedSearch::PanelKPdelClick()
{
    m_activeEdit->clear();
    parkCursor();
}

void TFormAdvancedSearch::PanelKBtabClick()
{
    const int next = (m_edits.indexOf(m_activeEdit) + 1) % m_edits.size();
    setActiveEdit(m_edits.at(next));
    parkCursor();
}

void TFormAdvancedSearch::PanelKBescClick()
{
    closeWith(false);
}

void TFormAdvancedSearch::SpeedButtonYesClick()
{
    closeWith(true);
}

void TFormAdvancedSearch::SpeedButtonNoClick()
{
    closeWith(false);
}

void TFormAdvancedSearch::SpeedButtonCloseClick()
{
    closeWith(false);
}

void TFormAdvancedSearch::closeWith(bool confirmed)
{
    // A criterion no stored text can hold (a NUL from a scanner) is said, not searched for.
    if (const QString refused = Criteria().refusal(); confirmed && !refused.isEmpty()) {
        Messages::show(refused);
        return;
    }
    Confirmed = confirmed;
    parkCursor();
    if (confirmed)
        accept();
    else
        reject();
}

void TFormAdvancedSearch::SetPLUCriterion(const QString &text)
{
    EditPLU->setText(text);
}

} // namespace Till
