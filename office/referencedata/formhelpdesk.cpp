#include "office/referencedata/formhelpdesk.h"

#include "core/plu.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(36);
    return b;
}

} // namespace

TFormHelpdesk::TFormHelpdesk(QWidget *parent)
    : EditorWindow(QStringLiteral("Support Manager"), parent)
    , m_logic(*Office::DMDB)
{
    auto *layout = new QVBoxLayout(Content);
    auto *pageButtons = new QHBoxLayout;
    const auto big = [&](const QString &name, const QString &caption, void (TFormHelpdesk::*slot)()) {
        QPushButton *b = button(Content, name, caption);
        b->setMinimumHeight(64);
        QFont font = b->font();
        font.setPointSize(16);
        b->setFont(font);
        pageButtons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    big(QStringLiteral("ButtonProdFile"), QStringLiteral("Products"), &TFormHelpdesk::ButtonProdFileClick);
    big(QStringLiteral("ButtonStockOrders"), QStringLiteral("Orders"), &TFormHelpdesk::ButtonStockOrdersClick);
    big(QStringLiteral("ButtonParamAll"), QStringLiteral("Parameters"), &TFormHelpdesk::ButtonParamAllClick);
    layout->addLayout(pageButtons);
    PageControl1 = new QStackedWidget(Content);
    layout->addWidget(PageControl1, 1);

    QWidget *products = page(QStringLiteral("Delete Products"), &CheckListBoxProducts, QStringLiteral("ButtonProdDelete"),
                             &TFormHelpdesk::ButtonProdDeleteClick);
    auto *productEntry = new QFormLayout;
    EditPLU = new QLineEdit(products);
    EditPLU->setObjectName(QStringLiteral("EditPLU"));
    // Taken as typed: an entry that is no PLU is refused when it is added, never cut to one.
    NumberField(EditPLU, Plu::length);
    productEntry->addRow(QStringLiteral("PLU:"), EditPLU);
    auto *productButtons = new QHBoxLayout;
    QPushButton *addPlu = button(products, QStringLiteral("ButtonProdAddPLU"), QStringLiteral("Add"));
    QPushButton *removePlu = button(products, QStringLiteral("ButtonProdRemovePLU"), QStringLiteral("Remove"));
    productButtons->addWidget(addPlu);
    productButtons->addWidget(removePlu);
    productEntry->addRow(productButtons);
    static_cast<QVBoxLayout *>(products->layout())->insertLayout(1, productEntry);
    connect(addPlu, &QPushButton::clicked, this, &TFormHelpdesk::ButtonProdAddPLUClick);
    connect(EditPLU, &QLineEdit::returnPressed, this, &TFormHelpdesk::ButtonProdAddPLUClick);
    connect(removePlu, &QPushButton::clicked, this, &TFormHelpdesk::ButtonProdRemovePLUClick);

    QWidget *orders = page(QStringLiteral("Delete Purchase Orders"), &CheckListBoxOrders, QStringLiteral("ButtonOrdersDelete"),
                           &TFormHelpdesk::ButtonOrdersDeleteClick);
    auto *orderEntry = new QFormLayout;
    EditOrderNo = new QLineEdit(orders);
    EditOrderNo->setObjectName(QStringLiteral("EditOrderNo"));
    // No length limit: a longer number is looked up as typed and not found, never cut to another.
    MakeUpperCase(EditOrderNo);
    orderEntry->addRow(QStringLiteral("Order No:"), EditOrderNo);
    auto *orderButtons = new QHBoxLayout;
    QPushButton *addOrder = button(orders, QStringLiteral("ButtonOrdersAdd"), QStringLiteral("Add"));
    QPushButton *removeOrder = button(orders, QStringLiteral("ButtonOrdersRemove"), QStringLiteral("Remove"));
    orderButtons->addWidget(addOrder);
    orderButtons->addWidget(removeOrder);
    orderEntry->addRow(orderButtons);
    static_cast<QVBoxLayout *>(orders->layout())->insertLayout(1, orderEntry);
    connect(addOrder, &QPushButton::clicked, this, &TFormHelpdesk::ButtonOrdersAddClick);
    connect(removeOrder, &QPushButton::clicked, this, &TFormHelpdesk::ButtonOrdersRemoveClick);

    QWidget *parameters = page(QStringLiteral("Delete Parameters"), &CheckListBoxParameters, QStringLiteral("ButtonParamDelete"),
                               &TFormHelpdesk::ButtonParamDeleteClick);
    auto *typeEntry = new QFormLayout;
    ComboBoxParameters = new QComboBox(parameters);
    ComboBoxParameters->setObjectName(QStringLiteral("ComboBoxParameters"));
    typeEntry->addRow(QStringLiteral("Parameters:"), ComboBoxParameters);
    static_cast<QVBoxLayout *>(parameters->layout())->insertLayout(1, typeEntry);
    CheckListBoxParameters->setFlow(QListView::TopToBottom);
    CheckListBoxParameters->setWrapping(true);
    connect(ComboBoxParameters, &QComboBox::activated, this, &TFormHelpdesk::ComboBoxParametersSelect);

    Office::DMDB->StartUp();
    Office::DMDB->LoadPicture(ImageLogo, Office::DMDB->Settings->GetImagesPath() + QStringLiteral("Logo.jpg"));
    PageControl1->setVisible(false);
    ClearDeleteLists();
    setFirstShow([this] {
        if (!FormShow())
            EndOfficeProgram();
    });
}

QWidget *TFormHelpdesk::page(const QString &header, QListWidget **list, const QString &deleteName, void (TFormHelpdesk::*onDelete)())
{
    auto *sheet = new QWidget(PageControl1);
    auto *layout = new QVBoxLayout(sheet);
    auto *title = new QLabel(header, sheet);
    QFont font = title->font();
    font.setPointSize(14);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    *list = new QListWidget(sheet);
    layout->addWidget(*list, 1);
    QListWidget *theList = *list;
    auto *buttons = new QHBoxLayout;
    QPushButton *all = button(sheet, QString(), QStringLiteral("Select All"));
    QPushButton *none = button(sheet, QString(), QStringLiteral("De-Select All"));
    QPushButton *remove = button(sheet, deleteName, QStringLiteral("Delete"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [theList] { SetAllChecked(theList, true); });
    connect(none, &QPushButton::clicked, this, [theList] { SetAllChecked(theList, false); });
    connect(remove, &QPushButton::clicked, this, onDelete);
    PageControl1->addWidget(sheet);
    return sheet;
}

bool TFormHelpdesk::FormShow()
{
    const QString pattern = m_logic.PasswordPattern();
    if (pattern.isEmpty()) {
        Office::DMDB->ShowMsg(QStringLiteral("No start password is set up for the support manager: set %1 in section [%2] of SetupMUBO.ini.")
                          .arg(SupportManager::PatternKey, SupportManager::PatternSection));
        return false;
    }
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Support Manager"));
    ask.setLabelText(QStringLiteral("Password:"));
    ask.setTextEchoMode(QLineEdit::Password);
    if (Dialogs::exec(ask) != QDialog::Accepted)
        return false;
    if (ask.textValue() != SupportManager::PasswordFor(pattern, QDate::currentDate())) {
        Office::DMDB->ShowMsg(QStringLiteral("Incorrect password."));
        return false;
    }
    Office::DMDB->ShowMsg(QStringLiteral("WARNING\n\nThis program can delete critical system data.\n\nPlease backup before use."));
    return ConnectAndCheckProgramRight(QStringLiteral("Helpdesk"));
}

void TFormHelpdesk::ClearDeleteLists()
{
    CheckListBoxProducts->clear();
    CheckListBoxOrders->clear();
    CheckListBoxParameters->clear();
    Keys.clear();
}

void TFormHelpdesk::ButtonProdFileClick()
{
    PageControl1->setVisible(true);
    PageControl1->setCurrentIndex(0);
    ClearDeleteLists();
}

void TFormHelpdesk::ButtonStockOrdersClick()
{
    PageControl1->setVisible(true);
    PageControl1->setCurrentIndex(1);
    ClearDeleteLists();
}

void TFormHelpdesk::ButtonParamAllClick()
{
    PageControl1->setVisible(true);
    PageControl1->setCurrentIndex(2);
    ClearDeleteLists();
    LoadParameterTypes();
}

void TFormHelpdesk::LoadParameterTypes()
{
    ComboBoxParameters->clear();
    ComboBoxParameters->addItems(m_logic.ParameterTypes());
    ComboBoxParameters->setCurrentIndex(-1);
}

void TFormHelpdesk::ComboBoxParametersSelect()
{
    CheckListBoxParameters->clear();
    if (ComboBoxParameters->currentIndex() < 0)
        return;
    for (const QString &line : m_logic.ParameterLines(ComboBoxParameters->currentText()))
        addLine(CheckListBoxParameters, line, QString());
}

void TFormHelpdesk::addLine(QListWidget *list, const QString &line, const QString &key)
{
    auto *item = new QListWidgetItem(line, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    if (!key.isEmpty())
        Keys.append(key);
}

void TFormHelpdesk::removeLine(QListWidget *list)
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    delete list->takeItem(row);
    Keys.removeAt(row);
}

void TFormHelpdesk::ButtonProdAddPLUClick()
{
    QString plu;
    const QString line = m_logic.ProductLine(EditPLU->text(), &plu);
    if (!plu.isEmpty())
        EditPLU->setText(plu);
    if (line.isEmpty()) {
        EditPLU->setFocus();
        return;
    }
    if (!Keys.contains(plu))
        addLine(CheckListBoxProducts, line, plu);
}

void TFormHelpdesk::ButtonProdRemovePLUClick()
{
    removeLine(CheckListBoxProducts);
}

void TFormHelpdesk::ButtonOrdersAddClick()
{
    const QString orderNo = EditOrderNo->text();
    const QString line = m_logic.OrderLine(orderNo);
    if (line.isEmpty()) {
        EditOrderNo->setFocus();
        return;
    }
    if (!Keys.contains(orderNo))
        addLine(CheckListBoxOrders, line, orderNo);
}

void TFormHelpdesk::ButtonOrdersRemoveClick()
{
    removeLine(CheckListBoxOrders);
}

void TFormHelpdesk::SetAllChecked(QListWidget *list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int TFormHelpdesk::CountChecked(const QListWidget *list)
{
    int count = 0;
    for (int i = 0; i < list->count(); ++i)
        count += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

void TFormHelpdesk::deleteTicked(SupportManager::Page page, QListWidget *list)
{
    QStringList keys;
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Checked)
            continue;
        lines.append(list->item(i)->text());
        keys.append(page == SupportManager::Page::Parameters ? SupportManager::ParameterKey(list->item(i)->text()) : Keys.value(i));
    }
    setEnabled(false);
    if (m_logic.Delete(page, keys, lines, ComboBoxParameters->currentText()))
        ClearDeleteLists();
    setEnabled(true);
}

void TFormHelpdesk::ButtonProdDeleteClick()
{
    deleteTicked(SupportManager::Page::Products, CheckListBoxProducts);
}

void TFormHelpdesk::ButtonOrdersDeleteClick()
{
    deleteTicked(SupportManager::Page::Orders, CheckListBoxOrders);
}

void TFormHelpdesk::ButtonParamDeleteClick()
{
    deleteTicked(SupportManager::Page::Parameters, CheckListBoxParameters);
}
