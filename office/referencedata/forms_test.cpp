#include "office/referencedata/formdepartments.h"
#include "office/referencedata/formlisteditor.h"
#include "office/referencedata/formsuppliers.h"
#include "office/framework/formhelpers.h"
#include "office/referencedata/testing/referencefixture.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

class EditorFormsTest : public ReferenceTest
{
};

TEST_P(EditorFormsTest, ListEditorShowsTheFirstEntryAndReselectsASavedOneWhereverItMoved)
{
    const qint64 accessories = addParameter("CATEGORY", "ACCESSORIES", {{"PARENT_NAME", "AC"}});
    addParameter("CATEGORY", "MENSWEAR", {{"PARENT_NAME", "MW"}});
    TFormListEditor form(ListEditorConfig::Categories());
    form.FormShow();
    EXPECT_EQ(form.ModeText(), "View");
    EXPECT_EQ(form.ListBox1->count(), 2);
    EXPECT_EQ(form.PanelID->text(), QString::number(accessories));
    EXPECT_EQ(form.EditCode->text(), "AC");
    EXPECT_TRUE(form.EditName->isReadOnly());

    form.ButtonEditClick();
    EXPECT_EQ(form.ModeText(), "Edit");
    EXPECT_FALSE(form.ListBox1->isEnabled());
    form.EditName->setText("ZIPS");
    form.ButtonApplyClick();
    EXPECT_EQ(form.ModeText(), "View");
    EXPECT_EQ(form.ListBox1->currentRow(), 1);
    EXPECT_EQ(form.EditName->text(), "ZIPS");
    EXPECT_EQ(form.PanelID->text(), QString::number(accessories));

    // Cancel drops the input and shows the first entry.
    form.ButtonAddClick();
    EXPECT_TRUE(form.PanelID->text().isEmpty());
    form.EditName->setText("NEVER");
    form.ButtonCancelClick();
    EXPECT_EQ(form.ModeText(), "View");
    EXPECT_EQ(form.EditName->text(), "MENSWEAR");
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 2);
}

TEST_P(EditorFormsTest, AnEmptyListShowsNothingAndEditIsRefused)
{
    TFormListEditor form(ListEditorConfig::Plasticlist());
    form.FormShow();
    EXPECT_EQ(form.ListBox1->currentRow(), -1);
    EXPECT_TRUE(form.EditName->text().isEmpty());
    form.ButtonEditClick();
    EXPECT_EQ(messages->texts(), QStringList{"Please select a Credit Card!"});
    EXPECT_EQ(form.ModeText(), "View");
}

TEST_P(EditorFormsTest, ReasonsTypeButtonsReloadAndDropAPendingAdd)
{
    addParameter("PAYOUT", "POSTAGE");
    TFormListEditor form(ListEditorConfig::Reasons());
    form.FormShow();
    EXPECT_EQ(form.ListBox1->count(), 0);
    form.ButtonAddClick();
    form.EditName->setText("PENDING");
    form.TypeButtons.at(1)->click();
    EXPECT_EQ(form.ModeText(), "View");
    EXPECT_EQ(form.PanelListHeader->text(), "Payout Reasons");
    EXPECT_EQ(form.EditName->text(), "POSTAGE");
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 1);
}

TEST_P(EditorFormsTest, DepartmentsReselectsTheCategoryAndTheDepartmentAfterASave)
{
    addParameter("CATEGORY", "ACCESSORIES");
    const qint64 menswear = addParameter("CATEGORY", "MENSWEAR");
    const qint64 vat = addParameter("VAT", "STANDARD", {{"RATE", 20.0}});
    addParameter("DEPARTMENT", "DENIM", {{"PARENT_ID", menswear}, {"PARENT_NAME", "MENSWEAR"}, {"EXTRA", QString::number(vat)}});
    TFormDepartments form;
    form.FormShow();
    EXPECT_EQ(form.ListBox2->count(), 0);  // ACCESSORIES has none
    form.ListBox1->setCurrentRow(1);  // as the user does: runs its click
    EXPECT_EQ(form.EditName->text(), "DENIM");
    EXPECT_EQ(form.LabelVATRate->text(), "20.00");
    form.ButtonAddClick();
    form.EditName->setText("ZIP JACKETS");
    form.ComboBoxVAT->setCurrentIndex(0);
    form.ButtonApplyClick();
    EXPECT_EQ(form.ModeText(), "View");
    EXPECT_EQ(ListSelectedName(form.ListBox1), "MENSWEAR");
    EXPECT_EQ(ListSelectedName(form.ListBox2), "ZIP JACKETS");
    EXPECT_EQ(form.LabelVATRate->text(), "20.00");
}

TEST_P(EditorFormsTest, SuppliersShowsPagesOnlyForASupplier)
{
    Suppliers::TFormSuppliers form;
    form.FormShow();
    EXPECT_TRUE(form.PagePanels->isHidden());
    form.ButtonEditClick();
    EXPECT_EQ(messages->texts(), QStringList{"Please select a Supplier!"});
    form.ButtonAddClick();
    EXPECT_FALSE(form.PagePanels->isHidden());
    form.EditName->setText("   VELLOW");
    form.MainFields.value("MARKUP")->setText("2.5");
    form.ButtonApplyClick();
    EXPECT_EQ(form.EditName->text(), "VELLOW");
    EXPECT_EQ(form.MainFields.value("MARKUP")->text(), "2.50");
    EXPECT_EQ(form.MainFields.value("LEADTIME")->text(), "0");
}

TEST_P(EditorFormsTest, PrintOpensThePreviewOfTheBandedListForm)
{
    const qint64 menswear = addParameter("CATEGORY", "MENSWEAR");
    const qint64 vat = addParameter("VAT", "STANDARD", {{"RATE", 17.5}});
    const qint64 denim = addParameter("DEPARTMENT", "DENIM",
                                      {{"PARENT_ID", menswear}, {"PARENT_NAME", "MENSWEAR"}, {"EXTRA", QString::number(vat)}});
    TFormDepartments form;
    form.FormShow();
    QStringList shown;
    messages->handleNextDialog([&](QDialog &dialog) {
        auto &preview = dynamic_cast<ReportPreview &>(dialog);
        expectCleanPages(preview.document());
        shown << preview.windowTitle() << preview.document().page(0).texts();
        return int(QDialog::Rejected);
    });
    form.ButtonPrintClick();
    ASSERT_GE(shown.size(), 11);
    EXPECT_EQ(shown.mid(0, 10), (QStringList{"Departments", "Departments", "ID:", "CATEGORY:", "DEPARTMENT:", "VAT:",
                                             QString::number(denim), "MENSWEAR", "DENIM", "17.50"}));
    EXPECT_EQ(shown.last(), "Page 1 of 1");
}

INSTANTIATE_DATABASE_TEST(EditorFormsTest);

} // namespace
