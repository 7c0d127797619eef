#include "office/referencedata/formdepartments.h"

#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/storednames.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/officeapplication.h"
#include "office/referencedata/listprintform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QListWidget *listWithHeader(QWidget *parent, QHBoxLayout *layout, const QString &name, const QString &header)
{
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(header, parent));
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setMinimumWidth(300);
    EditorWindow::ShowNamesOnly(list);
    side->addWidget(list, 1);
    layout->addLayout(side);
    return list;
}

} // namespace

TFormDepartments::TFormDepartments(QWidget *parent)
    : ParameterEditorForm(QStringLiteral("Departments"), parent)
    , m_logic(*Office::DMDB)
{
    auto *layout = new QHBoxLayout(Content);
    ListBox1 = listWithHeader(Content, layout, QStringLiteral("ListBox1"), QStringLiteral("Categories"));
    ListBox2 = listWithHeader(Content, layout, QStringLiteral("ListBox2"), QStringLiteral("Departments"));
    auto *fields = new QFormLayout;
    PanelID = new QLabel(Content);
    PanelID->setObjectName(QStringLiteral("PanelID"));
    PanelID->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; }"));
    fields->addRow(QStringLiteral("ID:"), PanelID);
    EditName = new QLineEdit(Content);
    EditName->setObjectName(QStringLiteral("EditName"));
    TextLimit(EditName, 100, QStringLiteral("Name"));
    MakeUpperCase(EditName);
    SetHoverText(EditName, QStringLiteral("Enter Name here"));
    fields->addRow(QStringLiteral("Name:"), EditName);
    ComboBoxVAT = new NameIdComboBox(Content);
    ComboBoxVAT->setObjectName(QStringLiteral("ComboBoxVAT"));
    LabelVATRate = new QLabel(Content);
    LabelVATRate->setObjectName(QStringLiteral("LabelVATRate"));
    auto *vat = new QHBoxLayout;
    vat->addWidget(ComboBoxVAT, 1);
    vat->addWidget(LabelVATRate);
    fields->addRow(QStringLiteral("VAT Rate:"), vat);
    auto *middle = new QVBoxLayout;
    middle->addLayout(fields);
    middle->addStretch();
    layout->addLayout(middle, 1);

    AddModeCommands();
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFormDepartments::ListBox1Click);
    connect(ListBox2, &QListWidget::currentRowChanged, this, &TFormDepartments::ListBox2Click);
    connect(ComboBoxVAT, &QComboBox::currentIndexChanged, this, &TFormDepartments::ComboBoxVATChange);

    StartUpAndLoadLogo(ImageLogo);
    setFirstShow([this] { FormShow(); });
}

void TFormDepartments::FormShow()
{
    ClearFields();
    if (!ConnectAndCheckProgramRight(QStringLiteral("Departments"))) {
        EndOfficeProgram();
        return;
    }
    SetViewMode();
    LoadVATCombo();
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(m_logic.LoadCategories());
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        ListBox1Click();
    }
}

void TFormDepartments::LoadVATCombo()
{
    const QSignalBlocker quiet(ComboBoxVAT);
    ComboBoxVAT->clear();
    ComboBoxVAT->addItems(m_logic.LoadVatItems());
    ComboBoxVAT->setCurrentIndex(-1);
}

void TFormDepartments::ListBox1Click()
{
    if (!ListBox1->currentItem())
        return;
    const QSignalBlocker quiet(ListBox2);
    ListBox2->clear();
    ListBox2->addItems(m_logic.LoadDepartments(ListSelectedValue(ListBox1)));
    ClearFields();
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
    ListBox2Click();
}

void TFormDepartments::ListBox2Click()
{
    if (!ListBox2->currentItem())
        return;
    // The name as stored, read by the ID: the list shows it changed.
    PanelID->setText(ListSelectedValue(ListBox2));
    m_logic.rememberEntry(PanelID->text());
    EditName->setText(StoredNames::parameter(Office::DMDB->DBSessionRemote, PanelID->text()));
    ShowDepartmentVAT(PanelID->text());
}

void TFormDepartments::ShowDepartmentVAT(const QString &departmentId)
{
    const QString vatId = m_logic.DepartmentVat(departmentId);
    int index = -1;
    for (int i = 0; i < ComboBoxVAT->count() && index < 0 && !vatId.isEmpty(); ++i) {
        if (NameIdItem::parse(ComboBoxVAT->itemText(i)).value == vatId)
            index = i;
    }
    const QSignalBlocker quiet(ComboBoxVAT);
    ComboBoxVAT->setCurrentIndex(index);
    ComboBoxVATChange();
}

void TFormDepartments::ComboBoxVATChange()
{
    LabelVATRate->clear();
    if (ComboBoxVAT->currentIndex() >= 0)
        LabelVATRate->setText(m_logic.VatRate(ComboSelectedValue(ComboBoxVAT)));
}

void TFormDepartments::SetFieldsEditable(bool editable)
{
    ListBox1->setEnabled(!editable);
    ListBox2->setEnabled(!editable);
    EditName->setReadOnly(!editable);
    ComboBoxVAT->setEnabled(editable);
}

void TFormDepartments::ClearFields()
{
    PanelID->clear();
    EditName->clear();
    const QSignalBlocker quiet(ComboBoxVAT);
    ComboBoxVAT->setCurrentIndex(-1);
    LabelVATRate->clear();
}

bool TFormDepartments::SaveShown()
{
    DepartmentEntry entry;
    entry.id = PanelID->text();
    entry.name = EditName->text();
    entry.categoryId = ListSelectedValue(ListBox1);
    entry.categoryName = StoredNames::parameter(Office::DMDB->DBSessionRemote, entry.categoryId);
    entry.vatId = ComboSelectedValue(ComboBoxVAT);
    const QString savedId = m_logic.Save(entry);
    EditName->setText(entry.name);
    if (savedId.isEmpty()) {
        EditName->setFocus();
        return false;
    }
    m_saved = entry;
    return true;
}

void TFormDepartments::SelectSaved()
{
    SelectListName(ListBox1, m_saved.categoryName);
    ListBox1Click();
    SelectListName(ListBox2, m_saved.name);
    ListBox2Click();
}

void TFormDepartments::ButtonPrintClick()
{
    PreviewListPrint(m_logic.Print(), this);
}
