#include "office/referencedata/formlisteditor.h"

#include "core/amountentry.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "office/referencedata/listprintform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int FieldWidth = 440;  // pixels: a name of 100 characters shows most of itself
constexpr int RateCharacters = 10;  // a rate with its decimals, "100.00" and more

} // namespace

TFormListEditor::TFormListEditor(const ListEditorConfig &config, QWidget *parent)
    : ParameterEditorForm(config.title, parent)
    , m_logic(config, *Office::DMDB)
{
    SetExitImageName(config.exitImage);

    auto *layout = new QHBoxLayout(Content);
    auto *listSide = new QVBoxLayout;
    PanelListHeader = new QLabel(m_logic.listHeader(), Content);
    PanelListHeader->setObjectName(config.types.size() > 1 ? QStringLiteral("PanelType") : QStringLiteral("PanelListHeader"));
    listSide->addWidget(PanelListHeader);
    ListBox1 = new QListWidget(Content);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(320);  // with the fields and the commands within 1024 pixels
    ShowNamesOnly(ListBox1);
    listSide->addWidget(ListBox1, 1);
    layout->addLayout(listSide);

    auto *fields = new QFormLayout;
    // The fields keep a readable width instead of spanning a maximised window.
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    PanelID = new QLabel(Content);
    PanelID->setObjectName(QStringLiteral("PanelID"));
    PanelID->setMinimumWidth(FieldWidth / 2);
    PanelID->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; }"));
    fields->addRow(QStringLiteral("ID:"), PanelID);
    EditName = new QLineEdit(Content);
    EditName->setObjectName(QStringLiteral("EditName"));
    TextLimit(EditName, config.nameLimit, QStringLiteral("Name"));
    EditName->setMinimumWidth(FieldWidth);
    MakeUpperCase(EditName);
    SetHoverText(EditName, QStringLiteral("Enter Name here"));
    fields->addRow(QStringLiteral("Name:"), EditName);
    if (config.hasCode) {
        EditCode = new QLineEdit(Content);
        EditCode->setObjectName(QStringLiteral("EditCode"));
        TextLimit(EditCode, 30, QStringLiteral("Code/Reference"));
        EditCode->setMinimumWidth(FieldWidth);
        MakeUpperCase(EditCode);
        fields->addRow(QStringLiteral("Code/Reference:"), EditCode);
    }
    if (!config.rateCaption.isEmpty()) {
        EditRate = new QLineEdit(Content);
        EditRate->setObjectName(QStringLiteral("EditRate"));
        EditRate->setMinimumWidth(FieldWidth / 2);
        NumberField(EditRate, RateCharacters);
        SetHoverText(EditRate, QStringLiteral("Enter Rate here"));
        fields->addRow(config.rateCaption, EditRate);
        connect(EditRate, &QLineEdit::editingFinished, this, &TFormListEditor::editRateExit);
    }
    if (config.hasDefault) {
        CheckBoxDefault = new QCheckBox(QStringLiteral("Default"), Content);
        CheckBoxDefault->setObjectName(QStringLiteral("CheckBoxDefault"));
        fields->addRow(QString(), CheckBoxDefault);
    }
    if (config.hasCardFlags) {
        CheckBoxPDQ = new QCheckBox(QStringLiteral("PDQ"), Content);
        CheckBoxPDQ->setObjectName(QStringLiteral("CheckBoxPDQ"));
        CheckBoxCashBack = new QCheckBox(QStringLiteral("Cash back"), Content);
        CheckBoxCashBack->setObjectName(QStringLiteral("CheckBoxCashBack"));
        fields->addRow(QString(), CheckBoxPDQ);
        fields->addRow(QString(), CheckBoxCashBack);
        // Never both: checking one unchecks the other.
        connect(CheckBoxPDQ, &QCheckBox::clicked, this, [this](bool on) {
            if (on)
                CheckBoxCashBack->setChecked(false);
        });
        connect(CheckBoxCashBack, &QCheckBox::clicked, this, [this](bool on) {
            if (on)
                CheckBoxPDQ->setChecked(false);
        });
    }
    auto *middle = new QVBoxLayout;
    middle->addLayout(fields);
    middle->addStretch();
    if (config.types.size() > 1) {
        static const char *names[] = {"ButtonNoSaleReasons", "ButtonPayoutReasons", "ButtonPayinReasons",
                                      "ButtonPriceShitReasons", "ButtonReturnsReasons"};
        auto *group = new QButtonGroup(this);
        auto *buttons = new QHBoxLayout;
        for (int i = 0; i < config.types.size(); ++i) {
            auto *button = new QPushButton(config.types.at(i).caption, Content);
            button->setObjectName(QString::fromLatin1(names[i % 5]));
            button->setCheckable(true);
            button->setMinimumHeight(48);
            group->addButton(button, i);
            buttons->addWidget(button);
            TypeButtons.append(button);
            connect(button, &QPushButton::clicked, this, [this, i] { TypeButtonClick(i); });
        }
        TypeButtons.first()->setChecked(true);
        middle->addLayout(buttons);
    }
    layout->addLayout(middle, 1);

    AddModeCommands();
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFormListEditor::ListBox1Click);

    StartUpAndLoadLogo(ImageLogo);
    setFirstShow([this] { FormShow(); });
}

void TFormListEditor::FormShow()
{
    ClearFields();
    if (!ConnectAndCheckProgramRight(m_logic.config().program)) {
        EndOfficeProgram();
        return;
    }
    LoadList();
}

void TFormListEditor::LoadList()
{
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

void TFormListEditor::TypeButtonClick(int typeIndex)
{
    m_logic.setTypeIndex(typeIndex);
    PanelListHeader->setText(m_logic.listHeader());
    TypeButtons.at(typeIndex)->setChecked(true);
    LoadList();
}

void TFormListEditor::ListBox1Click()
{
    if (!ListBox1->currentItem())
        return;
    showEntry(m_logic.ReadEntry(ListSelectedValue(ListBox1)));
}

void TFormListEditor::showEntry(const ListEntry &entry)
{
    PanelID->setText(entry.id);
    EditName->setText(entry.name);
    if (EditCode)
        EditCode->setText(entry.code);
    if (CheckBoxDefault)
        CheckBoxDefault->setChecked(entry.isDefault);
    if (EditRate)
        EditRate->setText(entry.rate);
    if (CheckBoxPDQ) {
        CheckBoxPDQ->setChecked(entry.pdq);
        CheckBoxCashBack->setChecked(entry.cashBack);
    }
}

ListEntry TFormListEditor::shownEntry() const
{
    ListEntry entry;
    entry.id = PanelID->text();
    entry.name = EditName->text();
    if (EditCode)
        entry.code = EditCode->text();
    if (CheckBoxDefault)
        entry.isDefault = CheckBoxDefault->isChecked();
    if (EditRate)
        entry.rate = EditRate->text();
    if (CheckBoxPDQ) {
        entry.pdq = CheckBoxPDQ->isChecked();
        entry.cashBack = CheckBoxCashBack->isChecked();
    }
    return entry;
}

void TFormListEditor::SetFieldsEditable(bool editable)
{
    ListBox1->setEnabled(!editable);
    for (QLineEdit *edit : {EditName, EditCode, EditRate}) {
        if (edit)
            edit->setReadOnly(!editable);
    }
    for (QCheckBox *box : {CheckBoxDefault, CheckBoxPDQ, CheckBoxCashBack}) {
        if (box)
            box->setEnabled(editable);
    }
}

void TFormListEditor::ClearFields()
{
    PanelID->clear();
    EditName->clear();
    if (EditCode)
        EditCode->clear();
    if (CheckBoxDefault)
        CheckBoxDefault->setChecked(false);
    if (EditRate)
        EditRate->setText(QStringLiteral("0.00"));
    // The card flags stay: Add starts with the flags of the entry shown before.
}

bool TFormListEditor::SaveShown()
{
    ListEntry entry = shownEntry();
    ListEditor::Focus focus = ListEditor::Focus::None;
    const QString savedId = m_logic.Save(entry, &focus);
    EditName->setText(entry.name);
    if (savedId.isEmpty()) {
        if (focus == ListEditor::Focus::Rate && EditRate)
            EditRate->setFocus();
        else
            EditName->setFocus();
        return false;
    }
    m_savedName = entry.name;
    return true;
}

void TFormListEditor::SelectSaved()
{
    SelectListName(ListBox1, m_savedName);
    ListBox1Click();
}

void TFormListEditor::ButtonPrintClick()
{
    PreviewListPrint(m_logic.Print(), this);
}

void TFormListEditor::editRateExit()
{
    // An empty rate shows 0.00 and a rate its two decimals; anything else stays as typed, for
    // the save to refuse by name.
    EditRate->setText(AmountEntry::shownAfterLeaving(EditRate->text(), m_logic.highestRate()));
}
