#include "office/referencedata/formbannerline.h"
#include "office/referencedata/formdepartments.h"
#include "office/referencedata/formfirmprofile.h"
#include "testsupport/longtexts.h"
#include "office/referencedata/formlisteditor.h"
#include "office/referencedata/formsuppliers.h"
#include "office/framework/formhelpers.h"
#include "office/referencedata/testing/referencefixture.h"
#include "platform/report/reportpreview.h"
#include "testsupport/formparts.h"
#include "platform/report/testing/pagecheck.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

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

// A name stored with "=" (older data) shows in the lists as stored and is read by its ID: saved
// unchanged it stays as it is, in its row and in every product's copy, and the list selects it
// again. Each editor the way the user does it: select, Edit, Apply.
TEST_P(EditorFormsTest, ANameWithAnEqualsSignSavedUnchangedStaysAsItIs)
{
    const qint64 supplier = addParameter("SUPPLIER", "A=B");
    addParameter("SUPPLIER", "ZED");
    const qint64 category = addParameter("CATEGORY", "C=D");
    const qint64 vat = addParameter("VAT", "STANDARD", {{"RATE", 20.0}});
    const qint64 department = addParameter("DEPARTMENT", "E=F", {{"PARENT_ID", category}, {"PARENT_NAME", "C=D"}, {"EXTRA", QString::number(vat)}});
    addProduct("0000000100", {{"SUPPLIER_ID", supplier}, {"SUPPLIER_NAME", "A=B"}, {"CATEGORY_ID", category},
                              {"CATEGORY_NAME", "C=D"}, {"DEPARTMENT_ID", department}, {"DEPARTMENT_NAME", "E=F"}});
    const auto nameOf = [this](qint64 id) { return valueOf("SELECT NAME FROM PARAMETERS WHERE ID = :ID", {{"ID", id}}).toString(); };
    const auto productColumn = [this](const QString &column) {
        return valueOf("SELECT " + column + " FROM PRODUCTS WHERE PLU = '0000000100'").toString();
    };

    {
        Suppliers::TFormSuppliers form;
        form.FormShow();
        EXPECT_EQ(form.EditName->text(), "A=B");
        form.ButtonEditClick();
        form.ButtonApplyClick();
        EXPECT_EQ(form.ModeText(), "View");
        EXPECT_EQ(form.EditName->text(), "A=B");
        EXPECT_EQ(ListSelectedValue(form.ListBox1), QString::number(supplier));
    }
    {
        TFormListEditor form(ListEditorConfig::Categories());
        form.FormShow();
        EXPECT_EQ(form.EditName->text(), "C=D");
        form.ButtonEditClick();
        form.ButtonApplyClick();
        EXPECT_EQ(form.ModeText(), "View");
        EXPECT_EQ(ListSelectedValue(form.ListBox1), QString::number(category));
    }
    {
        TFormDepartments form;
        form.FormShow();
        EXPECT_EQ(form.EditName->text(), "E=F");
        form.ButtonEditClick();
        form.ButtonApplyClick();
        EXPECT_EQ(form.ModeText(), "View");
        EXPECT_EQ(ListSelectedValue(form.ListBox1), QString::number(category));
        EXPECT_EQ(ListSelectedValue(form.ListBox2), QString::number(department));
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(nameOf(supplier), "A=B");
    EXPECT_EQ(nameOf(category), "C=D");
    EXPECT_EQ(nameOf(department), "E=F");
    EXPECT_EQ(productColumn("SUPPLIER_NAME"), "A=B");
    EXPECT_EQ(productColumn("CATEGORY_NAME"), "C=D");
    EXPECT_EQ(productColumn("DEPARTMENT_NAME"), "E=F");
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

// What is typed into a figure reaches its check as typed: "-5" once became 5 and was saved as the
// STANDARD rate (and into every product of that band), "1,5" became 15. Each is refused with
// its own message and nothing is written.
TEST_P(EditorFormsTest, TypedRatesReachTheirCheckAsTypedAndAreRefused)
{
    const qint64 standard = addParameter("VAT", "STANDARD", {{"RATE", 20}});
    const qint64 staff = addParameter("DISCOUNT", "STAFF", {{"RATE", 10}});
    insert("PRODUCTS", {{"PLU", "0000000100"}, {"VAT_ID", standard}, {"VAT_NAME", "STANDARD"}, {"VAT_RATE", 20}});
    struct Case
    {
        ListEditorConfig config;
        const char *typed;
        const char *says;
    };
    const Case cases[] = {
        {ListEditorConfig::Taxbands(), "-5", "The VAT rate \"-5\" is outside the range 0 to 100."},
        {ListEditorConfig::Taxbands(), "1,5", "The VAT rate \"1,5\" is not a number."},
        {ListEditorConfig::Taxbands(), "100.5", "The VAT rate \"100.5\" is outside the range 0 to 100."},
        // A rate is what it shows: a third decimal would be kept behind "1.23".
        {ListEditorConfig::Taxbands(), "1.2345", "The VAT rate \"1.2345\" is refused: a rate has at most two decimals."},
        {ListEditorConfig::Fixedcuts(), "1.2345", "The percentage \"1.2345\" is refused: a rate has at most two decimals."},
        {ListEditorConfig::Fixedcuts(), "", "Please enter discount percentage (%)!"},
        {ListEditorConfig::Fixedcuts(), "-5", "Please enter a discount percentage greater than ZERO!"},
        {ListEditorConfig::Fixedcuts(), "1,5", "The percentage \"1,5\" is not a number."},
        {ListEditorConfig::Fixedcuts(), "1.2.3", "The percentage \"1.2.3\" is not a number."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TFormListEditor form(c.config);
        form.FormShow();
        form.ButtonEditClick();
        form.EditRate->clear();
        QTest::keyClicks(form.EditRate, QString::fromLatin1(c.typed));
        EXPECT_EQ(form.EditRate->text(), QString::fromLatin1(c.typed));
        messages->clear();
        form.ButtonApplyClick();
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.says)});
        EXPECT_EQ(form.ModeText(), "Edit");
        EXPECT_EQ(form.EditRate->text(), QString::fromLatin1(c.typed));
    }
    EXPECT_EQ(valueOf("SELECT RATE FROM PARAMETERS WHERE ID = :ID", {{"ID", standard}}).toDouble(), 20);
    EXPECT_EQ(valueOf("SELECT RATE FROM PARAMETERS WHERE ID = :ID", {{"ID", staff}}).toDouble(), 10);
    EXPECT_EQ(valueOf("SELECT VAT_RATE FROM PRODUCTS").toDouble(), 20);
}

// An empty VAT rate is 0 for the band and every product of it: saved only when the user says so.
// A rate left as typed (16 digits, a third decimal) shows what was typed when the field is left.
TEST_P(EditorFormsTest, ClearingAVatRateAsksBeforeTheBandBecomesZero)
{
    const qint64 standard = addParameter("VAT", "STANDARD", {{"RATE", 20}});
    insert("PRODUCTS", {{"PLU", "0000000100"}, {"VAT_ID", standard}, {"VAT_NAME", "STANDARD"}, {"VAT_RATE", 20}});
    const QString question =
        "Save STANDARD with a VAT rate of 0.00? Every product of this VAT rate will then be sold without VAT.";
    TFormListEditor form(ListEditorConfig::Taxbands());
    form.FormShow();
    form.ButtonEditClick();
    for (const QString &typed : {QString(), QStringLiteral("0")}) {
        SCOPED_TRACE(typed.toStdString());
        form.EditRate->setText(typed);
        messages->clear();
        messages->answerNext(false);
        form.ButtonApplyClick();
        EXPECT_EQ(messages->texts(), QStringList{question});
        EXPECT_EQ(form.ModeText(), "Edit");
        EXPECT_EQ(form.EditRate->text(), typed);
        EXPECT_EQ(valueOf("SELECT RATE FROM PARAMETERS WHERE ID = :ID", {{"ID", standard}}).toDouble(), 20);
        EXPECT_EQ(valueOf("SELECT VAT_RATE FROM PRODUCTS").toDouble(), 20);
    }

    // Leaving the field shows what was typed, or the figure with its two decimals.
    const QString sixteen = QStringLiteral("1234567890123456");
    for (const auto &[typed, shown] : {std::pair{sixteen, sixteen}, std::pair{QStringLiteral("1.2345"), QStringLiteral("1.2345")},
                                       std::pair{QStringLiteral("7.5"), QStringLiteral("7.50")},
                                       std::pair{QString(), QStringLiteral("0.00")}}) {
        form.EditRate->setFocus();
        form.EditRate->setText(typed);
        emit form.EditRate->editingFinished();
        EXPECT_EQ(form.EditRate->text(), shown) << typed.toStdString();
    }

    form.EditRate->clear();
    messages->clear();
    messages->answerNext(true);
    form.ButtonApplyClick();
    EXPECT_EQ(messages->texts(), QStringList{question});
    EXPECT_EQ(form.ModeText(), "View");
    EXPECT_EQ(valueOf("SELECT RATE FROM PARAMETERS WHERE ID = :ID", {{"ID", standard}}).toDouble(), 0);
    EXPECT_EQ(valueOf("SELECT VAT_RATE FROM PRODUCTS").toDouble(), 0);

    // A band at 0 saved again at 0 is what it was: nothing to ask.
    form.ButtonEditClick();
    messages->clear();
    form.ButtonApplyClick();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();
}

// Every command keeps its own place: after a save the Add picture is not where Save was clicked.
TEST_P(EditorFormsTest, AfterASaveNoOtherCommandSitsWhereSaveWas)
{
    addParameter("VAT", "STANDARD", {{"RATE", 20}});
    TFormListEditor form(ListEditorConfig::Taxbands());
    form.resize(1024, 768);
    form.show();
    form.FormShow();
    form.ButtonAddClick();
    QApplication::processEvents();
    auto *save = form.findChild<QToolButton *>("ButtonApply");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isVisible());
    const QRect saveWas = save->geometry();
    form.EditName->setText("REDUCED");
    form.EditRate->setText("5");
    form.ButtonApplyClick();
    QApplication::processEvents();
    ASSERT_EQ(form.ModeText(), "View");
    for (const char *name : {"ButtonPrint", "ButtonAdd", "ButtonEdit"}) {
        auto *button = form.findChild<QToolButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_FALSE(button->geometry().intersects(saveWas)) << name;
    }
}

// A name longer than its column is refused as typed: cut to its limit it could become another
// entry's name.
// Every editor started directly by a user whose level lacks its right (a cashier) is refused
// with the right's message, as Backwing refuses to start it.
TEST_P(EditorFormsTest, EveryEditorStartedWithoutItsRightIsRefusedWithTheRightsMessage)
{
    insert(QStringLiteral("STAFF"), {{"ID", 2}, {"USERNAME", "CARL"}, {"PASSWORD", "2222"}, {"SECURITY_LEVEL", "CASHIER"}});
    appData->writeFile(QStringLiteral("user.txt"), "CARL\r\n2\r\n");
    const QString refusal = QStringLiteral("Sorry, you do not have the required security level for function: ");
    struct Case
    {
        QString program;
        std::function<void()> start;
        QString right;
    };
    QList<Case> cases;
    for (const ListEditorConfig &config : ListEditorConfig::All())
        cases.append({config.program, [config] { TFormListEditor(config).FormShow(); }, QStringLiteral("Parameters")});
    cases.append({QStringLiteral("Departments"), [] { TFormDepartments().FormShow(); }, QStringLiteral("Parameters")});
    cases.append({QStringLiteral("Suppliers"), [] { Suppliers::TFormSuppliers().FormShow(); }, QStringLiteral("Parameters")});
    cases.append({QStringLiteral("Firmprofile"), [] { TFormFirmprofile().FormShow(); }, QStringLiteral("Parameters")});
    cases.append({QStringLiteral("Bannerline"), [] { TFormBannerline().FormShow(); }, QStringLiteral("Receipt Editor")});
    for (const Case &c : cases) {
        messages->clear();
        c.start();
        EXPECT_EQ(messages->texts(), QStringList{refusal + c.right}) << c.program.toStdString();
    }
    EXPECT_EQ(cases.size(), 10);
}

// The receipt lines are printed on every receipt: a printer command pasted into them (ESC @
// resets the printer) is refused with the lines named, and nothing is saved.
TEST_P(EditorFormsTest, ReceiptLinesHoldingAControlCharacterAreRefusedAtTheSave)
{
    TFormBannerline form;
    form.FormShow();
    form.Memo1->setPlainText(QStringLiteral("MARRAWAY\nCLOTHING"));
    form.Memo2->setPlainText(QStringLiteral("THANK YOU\x1b@"));
    messages->clear();
    form.ButtonApplyClick();
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("The Receipt Footer Lines may not hold control characters: code 27 at character 10.")});
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM RECEIPT"), 0);
    EXPECT_EQ(form.Memo2->toPlainText(), QStringLiteral("THANK YOU\x1b@"));  // kept for the user to mend

    form.Memo2->setPlainText(QStringLiteral("THANK YOU"));
    form.ButtonApplyClick();
    EXPECT_EQ(valueOf("SELECT FOOTER_LINES FROM RECEIPT").toString(), QStringLiteral("THANK YOU"));
}

TEST_P(EditorFormsTest, ANameLongerThanItsColumnIsRefusedNotCut)
{
    const qint64 standard = addParameter("VAT", "STANDARD", {{"RATE", 20}});
    TFormListEditor form(ListEditorConfig::Taxbands());
    form.FormShow();
    form.ButtonAddClick();
    const QString typed = QString(30, u'S') + QStringLiteral("X");
    QTest::keyClicks(form.EditName, typed);
    EXPECT_EQ(form.EditName->text(), typed);
    messages->clear();
    form.ButtonApplyClick();
    EXPECT_EQ(messages->texts(), QStringList{"The Name may have at most 30 characters; 31 were typed."});
    EXPECT_EQ(form.ModeText(), "Add");
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 1);
    EXPECT_EQ(valueOf("SELECT NAME FROM PARAMETERS WHERE ID = :ID", {{"ID", standard}}).toString(), "STANDARD");
}

TEST_P(EditorFormsTest, TypedMarkupAndLeadTimeReachTheirCheckAsTypedAndAreRefused)
{
    Suppliers::TFormSuppliers form;
    form.FormShow();
    form.ButtonAddClick();
    form.EditName->setText("VELLOW");
    struct Case
    {
        const char *markup;
        const char *leadTime;
        const char *says;
    };
    const Case cases[] = {
        {"-5", "", "The mark up \"-5\" is outside the range 0 to 1000."},
        {"1,5", "", "The mark up \"1,5\" is not a number."},
        {"1.2345", "", "The mark up \"1.2345\" is refused: a rate has at most two decimals."},
        {"", "-1", "The lead time \"-1\" is not a whole number of days from 0 to 99999999."},
        {"", "123456789", "The lead time \"123456789\" is not a whole number of days from 0 to 99999999."},
        {"", "7 DAYS", "The lead time \"7 DAYS\" is not a whole number of days from 0 to 99999999."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.markup) + "/" + c.leadTime);
        for (const auto &[column, typed] : {std::pair{"MARKUP", c.markup}, std::pair{"LEADTIME", c.leadTime}}) {
            QLineEdit *edit = form.MainFields.value(QString::fromLatin1(column));
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(typed).toUpper());
        }
        messages->clear();
        form.ButtonApplyClick();
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.says)});
        EXPECT_EQ(form.ModeText(), "Add");
    }
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 0);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM ADDRESSES"), 0);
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

TEST_P(EditorFormsTest, ListsShowNamesAndTheMessageLineNamesWhatTheMouseIsOver)
{
    const qint64 menswear = addParameter("CATEGORY", "MENSWEAR");
    addParameter("DEPARTMENT", "DENIM", {{"PARENT_ID", menswear}, {"PARENT_NAME", "MENSWEAR"}});
    const auto hover = [](EditorWindow &form, QWidget *widget) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(widget, &enter);
        const QString text = form.PanelMessage->text();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        EXPECT_TRUE(form.PanelMessage->text().isEmpty());
        return text;
    };

    TFormListEditor taxbands(ListEditorConfig::Taxbands());
    addParameter("VAT", "STANDARD", {{"RATE", 20.0}});
    taxbands.FormShow();
    ASSERT_EQ(taxbands.ListBox1->count(), 1);
    EXPECT_EQ(shownText(taxbands.ListBox1, 0), "STANDARD");
    EXPECT_TRUE(taxbands.ListBox1->item(0)->text().startsWith("STANDARD="));  // the ID stays behind the name
    EXPECT_EQ(hover(taxbands, taxbands.EditName), "Enter Name here");
    EXPECT_EQ(hover(taxbands, taxbands.EditRate), "Enter Rate here");

    TFormDepartments departments;
    departments.FormShow();
    departments.ListBox1->setCurrentRow(0);
    EXPECT_EQ(shownText(departments.ListBox1, 0), "MENSWEAR");
    ASSERT_EQ(departments.ListBox2->count(), 1);
    EXPECT_EQ(shownText(departments.ListBox2, 0), "DENIM");
    EXPECT_EQ(hover(departments, departments.EditName), "Enter Name here");

    addParameter("SUPPLIER", "KARWICK OUTERWEAR");
    Suppliers::TFormSuppliers suppliers;
    suppliers.FormShow();
    ASSERT_EQ(suppliers.ListBox1->count(), 1);
    EXPECT_EQ(shownText(suppliers.ListBox1, 0), "KARWICK OUTERWEAR");
    EXPECT_EQ(hover(suppliers, suppliers.EditName), "Enter Name here");
    EXPECT_EQ(hover(suppliers, suppliers.MainFields.value("MARKUP")), "Enter Name here");
    const QStringList panels{"PanelSupAddress", "PanelSupRetAddress", "PanelSupAgent", "PanelSupTerms"};
    QStringList texts;
    for (const QString &name : panels)
        texts << hover(suppliers, suppliers.findChild<QPushButton *>(name));
    EXPECT_EQ(texts, (QStringList{"Click here to view Address Details", "Click here to view return address details",
                                  "Click here to view Agent Details", "Click here to view Terms & Conditions"}));
    // The terms memo's label doubles its ampersand: one shows, and no shortcut letter is underlined.
    auto *form = qobject_cast<QFormLayout *>(suppliers.MemoTerms->parentWidget()->layout());
    ASSERT_NE(form, nullptr);
    auto *memoLabel = qobject_cast<QLabel *>(form->labelForField(suppliers.MemoTerms));
    ASSERT_NE(memoLabel, nullptr);
    EXPECT_EQ(memoLabel->text(), "Terms && Conditions:");
}

// The longest names the data holds: every column keeps its text.
TEST_P(EditorFormsTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    const qint64 menswear = addParameter("CATEGORY", "MENSWEAR");
    const qint64 vat = addParameter("VAT", "STANDARD", {{"RATE", 17.5}});
    addParameter("DEPARTMENT", "DENIM", {{"PARENT_ID", menswear}, {"PARENT_NAME", "MENSWEAR"}, {"EXTRA", QString::number(vat)}});
    LongTexts::fill(session());
    TFormDepartments form;
    form.FormShow();
    int pages = 0;
    messages->handleNextDialog([&](QDialog &dialog) {
        auto &preview = dynamic_cast<ReportPreview &>(dialog);
        expectCleanPages(preview.document());
        pages = preview.document().pageCount();
        return int(QDialog::Rejected);
    });
    form.ButtonPrintClick();
    EXPECT_EQ(pages, 1);
}

INSTANTIATE_DATABASE_TEST(EditorFormsTest);

} // namespace
