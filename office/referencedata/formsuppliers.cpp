#include "office/referencedata/formsuppliers.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "office/referencedata/listprintform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct FieldDef
{
    const char *objectName;
    const char *caption;
    const char *column;
    int limit;
};

const FieldDef mainFields[] = {
    {"EditHouseNoName", "House No or Name:", "HOUSE_NO_NAME", 30}, {"EditStreet", "Street Name:", "STREET", 30},
    {"EditArea", "Area:", "AREA", 30},          {"EditTownCity", "Town or City:", "TOWN_CITY", 30},
    {"EditCounty", "County:", "COUNTY", 30},    {"EditPostcode", "Postcode:", "POSTCODE", 30},
    {"EditTel", "Telephone:", "TELEPHONE", 30}, {"EditFax", "Fax:", "FAX", 30},
    {"EditEmail", "Email:", "EMAIL", 250},      {"EditWebsite", "Web-site:", "WEBSITE", 30}};
const FieldDef returnFields[] = {
    {"EditRetHouseNo", "House No or Name:", "HOUSE_NO_NAME", 30}, {"EditRetStreet", "Street Name:", "STREET", 30},
    {"EditRetArea", "Area:", "AREA", 30},          {"EditRetTownCity", "Town or City:", "TOWN_CITY", 30},
    {"EditRetCounty", "County:", "COUNTY", 30},    {"EditRetPostcode", "Postcode:", "POSTCODE", 30},
    {"EditRetTel", "Telephone:", "TELEPHONE", 30}, {"EditRetFax", "Fax:", "FAX", 30},
    {"EditRetEmail", "Email:", "EMAIL", 30},       {"EditRetWebsite", "Web-site:", "WEBSITE", 30}};
const FieldDef agentFields[] = {{"EditAgentFirstName", "First Name:", "AGENT_FIRST_NAME", 30},
                                {"EditAgentSurname", "Surname:", "AGENT_SURNAME", 30},
                                {"EditAgentTelephone", "Telephone:", "AGENT_TELEPHONE", 30},
                                {"EditAgentFax", "Fax:", "AGENT_FAX", 30},
                                {"EditAgentEmail", "Email:", "AGENT_EMAIL", 250}};

} // namespace

namespace Suppliers {

TFormSuppliers::TFormSuppliers(QWidget *parent)
    : ParameterEditorForm(QStringLiteral("Suppliers"), parent)
    , m_logic(*Office::DMDB)
{
    auto *layout = new QHBoxLayout(Content);
    auto *listSide = new QVBoxLayout;
    listSide->addWidget(new QLabel(QStringLiteral("Suppliers"), Content));
    ListBox1 = new QListWidget(Content);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(320);
    ShowNamesOnly(ListBox1);
    listSide->addWidget(ListBox1, 1);
    layout->addLayout(listSide);

    auto *right = new QVBoxLayout;
    auto *top = new QFormLayout;
    PanelID = new QLabel(Content);
    PanelID->setObjectName(QStringLiteral("PanelID"));
    PanelID->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; }"));
    top->addRow(QStringLiteral("ID:"), PanelID);
    EditName = new QLineEdit(Content);
    EditName->setObjectName(QStringLiteral("EditName"));
    TextLimit(EditName, 100, QStringLiteral("Name"));
    MakeUpperCase(EditName);
    top->addRow(QStringLiteral("Name:"), EditName);
    right->addLayout(top);

    PageControl1 = new QStackedWidget(Content);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const auto page = [this](const char *name, const char *header, const FieldDef *defs, int count,
                             QMap<QString, QLineEdit *> &into) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromLatin1(name));
        auto *form = new QFormLayout(sheet);
        form->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(header)), sheet));
        for (int i = 0; i < count; ++i) {
            auto *edit = new QLineEdit(sheet);
            edit->setObjectName(QString::fromLatin1(defs[i].objectName));
            TextLimit(edit, defs[i].limit,
                      QStringLiteral("%1 (%2)").arg(QString::fromLatin1(defs[i].caption).chopped(1), QString::fromLatin1(header)));
            MakeUpperCase(edit);
            form->addRow(QString::fromLatin1(defs[i].caption), edit);
            into.insert(QString::fromLatin1(defs[i].column), edit);
        }
        PageControl1->addWidget(sheet);
        return form;
    };
    page("TabSheetAddressDetails", "Address Details", mainFields, 10, MainFields);
    page("TabSheetRetAddress", "Return Address", returnFields, 10, ReturnFields);
    page("TabSheetAgentDetails", "Agent Details", agentFields, 5, AgentFields);
    QFormLayout *terms = page("TabSheetTerms", "Terms & Conditions", nullptr, 0, MainFields);
    auto *markup = new QLineEdit;
    markup->setObjectName(QStringLiteral("EditMarkup"));
    NumberField(markup, 10);
    terms->addRow(QStringLiteral("Mark up:"), markup);
    MainFields.insert(QStringLiteral("MARKUP"), markup);
    auto *leadTime = new QLineEdit;
    leadTime->setObjectName(QStringLiteral("EditLeadTime"));
    NumberField(leadTime, 8);
    terms->addRow(QStringLiteral("Lead Time:"), leadTime);
    MainFields.insert(QStringLiteral("LEADTIME"), leadTime);
    MemoTerms = new QPlainTextEdit;
    MemoTerms->setObjectName(QStringLiteral("MemoTerms"));
    MemoText(MemoTerms, QStringLiteral("Terms & Conditions"));
    terms->addRow(QStringLiteral("Terms && Conditions:"), MemoTerms);  // a lone & would be a shortcut
    right->addWidget(PageControl1, 1);

    PagePanels = new QWidget(Content);
    auto *panels = new QHBoxLayout(PagePanels);
    const char *panelNames[] = {"PanelSupAddress", "PanelSupRetAddress", "PanelSupAgent", "PanelSupTerms"};
    const char *panelCaptions[] = {"Main Address", "Return Address", "Agent", "Terms"};
    const char *panelHovers[] = {"Click here to view Address Details", "Click here to view return address details",
                                 "Click here to view Agent Details", "Click here to view Terms & Conditions"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(panelCaptions[i]), PagePanels);
        button->setObjectName(QString::fromLatin1(panelNames[i]));
        SetHoverText(button, QString::fromLatin1(panelHovers[i]));
        button->setMinimumHeight(40);
        panels->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] { ShowPage(i); });
    }
    right->addWidget(PagePanels);
    layout->addLayout(right, 1);

    AddModeCommands();
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFormSuppliers::ListBox1Click);
    for (QLineEdit *edit : allEdits())  // the terms memo has no hover text
        SetHoverText(edit, QStringLiteral("Enter Name here"));

    Office::DMDB->StartUp();
    LoadCompanyLogo(ImageLogo);
    ShowPage(0);
    setFirstShow([this] { FormShow(); });
}

QList<QLineEdit *> TFormSuppliers::allEdits() const
{
    QList<QLineEdit *> edits = {EditName};
    edits << MainFields.values() << AgentFields.values() << ReturnFields.values();
    return edits;
}

void TFormSuppliers::ShowPage(int index)
{
    PageControl1->setCurrentIndex(index);
}

void TFormSuppliers::FormShow()
{
    if (!ConnectAndCheckProgramRight(QStringLiteral("Suppliers"))) {
        EndOfficeProgram();
        return;
    }
    ClearFields();
    SetViewMode();
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(m_logic.LoadItems());
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        ListBox1Click();
    }
}

void TFormSuppliers::ListBox1Click()
{
    ClearFields();
    if (!ListBox1->currentItem())
        return;
    showEntry(m_logic.ReadSupplier(ListSelectedValue(ListBox1)));
    PagePanels->setVisible(true);
}

void TFormSuppliers::showEntry(const SupplierEntry &entry)
{
    PanelID->setText(entry.id);
    EditName->setText(entry.name);
    for (auto it = MainFields.begin(); it != MainFields.end(); ++it)
        it.value()->setText(entry.main.value(it.key()));
    for (auto it = AgentFields.begin(); it != AgentFields.end(); ++it)
        it.value()->setText(entry.agent.value(it.key()));
    for (auto it = ReturnFields.begin(); it != ReturnFields.end(); ++it)
        it.value()->setText(entry.returns.value(it.key()));
    MemoTerms->setPlainText(entry.main.value(QStringLiteral("TERMS")));
}

SupplierEntry TFormSuppliers::shownEntry() const
{
    SupplierEntry entry;
    entry.id = PanelID->text();
    entry.name = EditName->text();
    for (auto it = MainFields.begin(); it != MainFields.end(); ++it)
        entry.main.insert(it.key(), it.value()->text());
    for (auto it = AgentFields.begin(); it != AgentFields.end(); ++it)
        entry.agent.insert(it.key(), it.value()->text());
    for (auto it = ReturnFields.begin(); it != ReturnFields.end(); ++it)
        entry.returns.insert(it.key(), it.value()->text());
    entry.main.insert(QStringLiteral("TERMS"), MemoTerms->toPlainText());
    return entry;
}

void TFormSuppliers::SetFieldsEditable(bool editable)
{
    ListBox1->setEnabled(!editable);
    for (QLineEdit *edit : allEdits())
        edit->setReadOnly(!editable);
    MemoTerms->setReadOnly(!editable);
}

void TFormSuppliers::ClearFields()
{
    PanelID->clear();
    for (QLineEdit *edit : allEdits())
        edit->clear();
    MemoTerms->clear();
    PagePanels->setVisible(false);
}

void TFormSuppliers::InputStarted()
{
    ShowPage(0);
    PagePanels->setVisible(true);
}

bool TFormSuppliers::SaveShown()
{
    SupplierEntry entry = shownEntry();
    const QString savedId = m_logic.Save(entry);
    EditName->setText(entry.name);
    if (savedId.isEmpty()) {
        EditName->setFocus();
        return false;
    }
    m_savedName = entry.name;
    return true;
}

void TFormSuppliers::SelectSaved()
{
    SelectListName(ListBox1, m_savedName);
    ListBox1Click();
}

void TFormSuppliers::ButtonPrintClick()
{
    PreviewListPrint(m_logic.Print(), this);
}

} // namespace Suppliers
